/*
 * Converts one search item of a Finding response into a result row. RowFromSearchItem fills the
 * row in a fixed order: listing fields first, because the price step reads the listing type they
 * set. Then come the item and seller fields, the prices, the recent-listing flag, both categories,
 * the total price and, last, the width cut. Absent elements of the response stay null in the row,
 * and yes/no flags become "Y" or "N".
 */
#include "search/result_ingestion.h"

#include <cmath>
#include <optional>
#include <utility>

#include "ebaykit/text_util.h"

namespace {

// Row codes of the listing types; 0 stands for an unknown type and leaves the row's type unset.
constexpr int kStoreInventory = 1;
constexpr int kAuction = 2;
constexpr int kFixedPrice = 3;
constexpr int kAuctionWithBIN = 4;
constexpr int kAdvertisement = 5;

// The value of a simple value of the response, or null when the element was absent.
template <class TValue>
auto OptionalValue(const TValue* value) -> std::optional<decltype(value->Value())> {
  if (value->IsNull()) return std::nullopt;
  return value->Value();
}

std::optional<platform::TDateTime> OptionalLocalTime(const TeBayF_dateTime* value) {
  if (value->IsNull()) return std::nullopt;
  return value->AsLocalDateTime();
}

bool IsTrue(const TXWSDLBoolean* value) { return !value->IsNull() && value->Value(); }

std::string YesNo(bool yes) { return std::string(1, yes ? 'Y' : 'N'); }

// The preferred amount when present, else the fallback when present, else null.
const TeBayF_Amount* FirstPresent(const TeBayF_Amount* preferred, const TeBayF_Amount* fallback) {
  if (!preferred->IsNull()) return preferred;
  if (!fallback->IsNull()) return fallback;
  return nullptr;
}

// Shop listings, fixed prices and advertisements sell at their price; auctions and listings of
// unknown type are bid on.
bool SellsAtFixedPrice(std::optional<int> listingType) {
  return listingType == kStoreInventory || listingType == kFixedPrice || listingType == kAdvertisement;
}

void SetPrices(const TeBayF_SearchItem& item, TResultRow& row) {
  const TeBayF_SellingStatus& selling = *item.sellingStatus();
  // The converted price wins over the original one. For shop, fixed-price and advertisement
  // listings the current price is stored as the Buy It Now price; for any other listing it is the
  // current bid.
  if (const TeBayF_Amount* price = FirstPresent(selling.convertedCurrentPrice(), selling.currentPrice())) {
    (SellsAtFixedPrice(row.ListingType) ? row.BuyItNowPrice : row.CurrentPrice) = price->Value();
    row.Currency = OptionalValue(price->currencyId());
  }
  const TeBayF_ListingInfo& listing = *item.listingInfo();
  // A listed Buy It Now price then overrides that value, and the currency of whichever amount was
  // written last stays in the row.
  if (const TeBayF_Amount* price = FirstPresent(listing.convertedBuyItNowPrice(), listing.buyItNowPrice())) {
    row.BuyItNowPrice = price->Value();
    row.Currency = OptionalValue(price->currencyId());
  }
}

bool AcceptsPayPal(const TeBayF_token_Array& paymentMethods) {
  for (const TeBayF_token* method : paymentMethods)
    if (!method->IsNull() && xeno::SameText(method->Value(), "PayPal")) return true;
  return false;
}

std::string GermanCondition(std::string condition) {
  // Only New and Used are translated; any other condition name passes through as eBay gave it.
  if (xeno::SameText(condition, "New")) return "Neu";
  if (xeno::SameText(condition, "Used")) return "Gebraucht";
  return condition;
}

void SetCategory(const TeBayF_Category& category, const TCategoryLookup& categories,
                 std::optional<std::string>& name, std::optional<std::string>& path) {
  // An absent category id leaves name and path untouched, so a missing secondary category stays
  // null.
  if (category.categoryId()->IsNull()) return;
  SetCategoryFields(category.categoryId()->Value(), categories, name, path);
}

void SetListingFields(const TeBayF_SearchItem& item, TResultRow& row) {
  row.Nr = OptionalValue(item.itemId()).value_or(std::string());
  row.Title = OptionalValue(item.title());
  row.SubTitle = OptionalValue(item.subtitle());
  const auto bidCount = OptionalValue(item.sellingStatus()->bidCount());
  // An absent count compares below 0, so only positive bid counts are stored and a listing without
  // bids keeps BidCount null.
  if (bidCount > 0) row.BidCount = bidCount;
  const TeBayF_ListingInfo& listing = *item.listingInfo();
  if (const int type = ListingTypeCode(OptionalValue(listing.listingType()).value_or(std::string())))
    row.ListingType = type;
  row.StartTime = OptionalLocalTime(listing.startTime());
  row.EndTime = OptionalLocalTime(listing.endTime());
  row.BestOfferEnabled = YesNo(IsTrue(listing.bestOfferEnabled()));
}

void SetItemFields(const TeBayF_SearchItem& item, TResultRow& row) {
  row.PostalCode = OptionalValue(item.postalCode());
  row.Land = OptionalValue(item.country());
  row.Location = OptionalValue(item.location());
  row.PayPal = YesNo(AcceptsPayPal(*item.paymentMethod()));
  row.GalleryUrl = OptionalValue(item.galleryURL());
  row.eBayPlus = YesNo(IsTrue(item.eBayPlusEnabled()));
  row.ShippingCost = OptionalValue(item.shippingInfo()->shippingServiceCost());
  if (const auto condition = OptionalValue(item.condition()->conditionDisplayName()))
    row.Condition = GermanCondition(*condition);
}

void SetSellerFields(const TeBayF_SearchItem& item, TResultRow& row) {
  const TeBayF_SellerInfo& seller = *item.sellerInfo();
  row.FeedbackScore = OptionalValue(seller.feedbackScore());
  row.PositiveFeedback = OptionalValue(seller.positiveFeedbackPercent());
  row.TopRatedSeller = YesNo(IsTrue(seller.topRatedSeller()));
  row.SellerUserName = OptionalValue(seller.sellerUserName());
  row.StoreName = OptionalValue(item.storeInfo()->storeName());
  row.StoreURL = OptionalValue(item.storeInfo()->storeURL());
}

}  // namespace

int ListingTypeCode(std::string_view listingType) {
  // AdFormat and Classified both map to the advertisement code.
  static constexpr std::pair<std::string_view, int> kCodes[] = {
      {"StoreInventory", kStoreInventory}, {"Auction", kAuction},   {"FixedPrice", kFixedPrice},
      {"AuctionWithBIN", kAuctionWithBIN}, {"AdFormat", kAdvertisement}, {"Classified", kAdvertisement},
  };
  for (const auto& [text, code] : kCodes)
    if (xeno::SameText(listingType, text)) return code;
  return 0;
}

double TotalPrice(const TResultRow& row) {
  const double buyItNow = row.BuyItNowPrice.value_or(0);
  const double current = row.CurrentPrice.value_or(0);
  // When both prices are positive, the lower one is the base: a Buy It Now price of 20 with a bid
  // of 12.5 counts 12.5. Without a positive Buy It Now price, the current price is used.
  double base = buyItNow > 0 ? buyItNow : current;
  if (buyItNow > 0 && current > 0 && current < buyItNow) base = current;
  // Added in cents: 12.5 + 4.99 in binary is 17.490000000000002, in cents 1749.
  const auto cents = [](double price) { return std::llround(price * 100); };
  return static_cast<double>(cents(row.ShippingCost.value_or(0)) + cents(base)) / 100;
}

TResultRow RowFromSearchItem(const TeBayF_SearchItem& item, const TCategoryLookup& categories,
                             platform::TDateTime nowLocal) {
  TResultRow row;
  SetListingFields(item, row);
  SetItemFields(item, row);
  SetSellerFields(item, row);
  SetPrices(item, row);
  // This step runs after SetListingFields, which sets StartTime; an absent start time counts as 0.
  row.RecentListing = YesNo(nowLocal - row.StartTime.value_or(0) <= 1);
  SetCategory(*item.primaryCategory(), categories, row.Category, row.CategoryPath);
  SetCategory(*item.secondaryCategory(), categories, row.Category2, row.CategoryPath2);
  // The total needs the prices and the shipping cost, so it comes after SetPrices and
  // SetItemFields.
  row.Gesamt = TotalPrice(row);
  // CutToWidths runs last, so every text set above is included.
  CutToWidths(row);
  return row;
}

void SetCategoryFields(const std::string& categoryId, const TCategoryLookup& categories,
                       std::optional<std::string>& name, std::optional<std::string>& path) {
  std::string foundName, foundPath;
  if (categories.Find(categoryId, foundName, foundPath)) {
    name = std::move(foundName);
    path = std::move(foundPath);
    return;
  }
  // An id missing from the lookup is shown as "Unbekannt (#<id>)". The text is cut to the category
  // width and used for both name and path.
  std::string unknown = "Unbekannt (#" + categoryId + ")";
  CutToWidth(unknown, ResultWidth::Category);
  name = unknown;
  path = std::move(unknown);
}
