/*
 * Turns one listing into an entry of itemSummaries by writing JSON members through a JsonWriter in
 * a fixed order. WriteItemSummary opens the object, then hands the same writer to helpers for
 * categories, prices, buying options, seller, shipping and location, and closes the object with
 * dates and flags. Each helper writes keys into the object that is already open and closes any
 * array or object it opens itself. The BrowseItemContext supplies the listings store, the category
 * tree, the base URL, the optional pickup area and the Extended flag.
 */
#include "sandbox/service/browse_item.h"

#include <cstdio>

#include "sandbox/buying_options.h"
#include "sandbox/postal_codes.h"
#include "sandbox/service/ebay_texts.h"
#include "sandbox/service/finding_item.h"

namespace sandbox {
namespace {

// Two decimals, as amounts are answered: 12.5 becomes "12.50".
std::string MoneyText(double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// The converted amount is always written. The convertedFrom pair is added only when an original is
// given and its currency differs: 10 EUR converted from 11 USD gives value "10.00", currency EUR,
// convertedFromValue "11.00" and convertedFromCurrency USD.
void WriteAmount(JsonWriter& json, std::string_view name, const Money& money, const Money* original = nullptr) {
  json.Key(name).BeginObject().Member("value", MoneyText(money.Value)).Member("currency", money.Currency);
  if (original && original->Currency != money.Currency)
    json.Member("convertedFromValue", MoneyText(original->Value)).Member("convertedFromCurrency", original->Currency);
  json.EndObject();
}

bool IsAuction(const Listing& l) { return l.Type == ListingType::Auction || l.Type == ListingType::AuctionWithBIN; }

// `options` is the bit set from BuyingOptionsOf. The original Buy It Now amount is passed only
// when the listing has one, so a converted price without it gets no convertedFrom members.
void WritePrices(JsonWriter& json, const Listing& l, unsigned options) {
  // While Buy It Now is open, "price" is its price; otherwise the current price.
  if (l.ConvertedBuyItNowPrice && (options & kFixedPrice))
    WriteAmount(json, "price", *l.ConvertedBuyItNowPrice, l.BuyItNowPrice ? &*l.BuyItNowPrice : nullptr);
  else
    WriteAmount(json, "price", l.ConvertedCurrentPrice, &l.CurrentPrice);
  // Fixed-price listings carry no bid members.
  if (!IsAuction(l)) return;
  WriteAmount(json, "currentBidPrice", l.ConvertedCurrentPrice, &l.CurrentPrice);
  // A listing without a known bid count answers 0.
  json.Member("bidCount", l.BidCount.value_or(0));
}

void WriteBuyingOptions(JsonWriter& json, unsigned options) {
  json.Key("buyingOptions").BeginArray();
  // Walking kBuyingOptionsInOrder rather than the bits keeps the names in one fixed order,
  // whatever order the bits were set in.
  for (BuyingOption option : kBuyingOptionsInOrder)
    if (options & option) json.String(BuyingOptionName(option));
  json.EndArray();
}

// The listing's category first, then its parents up to the top level.
void WriteCategories(JsonWriter& json, const Listing& l, const CategoryTree& tree) {
  json.Key("categories").BeginArray();
  // The walk stops after a level-1 category, or as soon as an id is missing from the tree. A
  // level-3 leaf gives three entries, leaf first, and an unknown primary id gives an empty array.
  for (const Category* c = tree.Find(l.PrimaryCategoryId); c; c = c->Level > 1 ? tree.Find(c->ParentId) : nullptr)
    json.BeginObject().Member("categoryId", std::to_string(c->CategoryId)).Member("categoryName", c->Name).EndObject();
  json.EndArray();
  // The primary id is always listed; the secondary only when it is not 0.
  json.Key("leafCategoryIds").BeginArray().String(std::to_string(l.PrimaryCategoryId));
  if (l.SecondaryCategoryId != 0) json.String(std::to_string(l.SecondaryCategoryId));
  json.EndArray();
}

void WriteSeller(JsonWriter& json, const Seller& s) {
  char percent[16];
  // One decimal: 99.53 becomes "99.5".
  std::snprintf(percent, sizeof percent, "%.1f", s.PositiveFeedbackPercent);
  json.Key("seller")
      .BeginObject()
      .Member("username", s.UserName)
      .Member("feedbackPercentage", percent)
      .Member("feedbackScore", s.FeedbackScore)
      .Member("sellerAccountType", s.BusinessType == SellerBusinessType::Commercial ? "BUSINESS" : "INDIVIDUAL")
      .EndObject();
}

void WriteShipping(JsonWriter& json, const Listing& l) {
  if (!l.ShippingServiceCost && l.LocalPickup) return;  // collected by the buyer: nothing shipped
  json.Key("shippingOptions").BeginArray().BeginObject();
  // A listing without a cost and without local pickup still gets one entry, marked CALCULATED. A
  // fixed cost is written without an original, so it never has convertedFrom members.
  if (l.ShippingServiceCost) {
    json.Member("shippingCostType", "FIXED");
    WriteAmount(json, "shippingCost", *l.ShippingServiceCost);
  } else {
    json.Member("shippingCostType", "CALCULATED");
  }
  json.EndObject().EndArray();
}

void WriteLocation(JsonWriter& json, const Listing& l, const BrowseItemContext& c) {
  json.Key("itemLocation").BeginObject();
  // The masked code appears only when the listing has a code. The country is always written, and
  // the city only for the EXTENDED field group.
  if (!l.PostalCode.empty()) json.Member("postalCode", MaskedPostalCode(l.PostalCode));
  json.Member("country", l.Country);
  if (c.Extended) json.Member("city", l.Location);
  json.EndObject();
  if (!c.Pickup) return;
  // When the distance function yields nothing, the distance member is left out and the location
  // stays as written above.
  const auto km = PostalDistanceKm(c.Pickup->Country, c.Pickup->PostalCode, l.Country, l.PostalCode);
  if (!km) return;
  // Distances are computed in km and turned into miles when the radius was given in miles:
  // 16.09344 km becomes 10.
  const double distance = c.Pickup->Miles ? *km / 1.609344 : *km;
  json.Key("distanceFromPickupLocation")
      .BeginObject()
      .Member("value", DecimalText(distance))
      .Member("unitOfMeasure", c.Pickup->Miles ? "MILE" : "KILOMETER")
      .EndObject();
}

}  // namespace

// Only ASCII letters and digits are masked, so spaces and hyphens stay: "SW1A 1AA" becomes "SW1*
// ***". A code of three characters or fewer is returned unchanged.
std::string MaskedPostalCode(std::string_view postalCode) {
  std::string masked(postalCode);
  for (size_t i = 3; i < masked.size(); ++i) {
    const char c = masked[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) masked[i] = '*';
  }
  return masked;
}

std::string RestItemId(const std::string& legacyItemId) { return "v1|" + legacyItemId + "|0"; }

void WriteItemSummary(JsonWriter& json, const Listing& l, const BrowseItemContext& c) {
  const Seller& seller = c.Listings.SellerOf(l);
  const unsigned options = BuyingOptionsOf(l);
  const std::string itemId = RestItemId(l.ItemId);
  json.BeginObject().Member("itemId", itemId).Member("title", l.Title);
  WriteCategories(json, l, c.Tree);
  // The same gallery address serves as the image and as the single thumbnail.
  const std::string picture = GalleryUrl(c.BaseUrl, l.ItemId);
  json.Key("image").BeginObject().Member("imageUrl", picture).EndObject();
  json.Key("thumbnailImages").BeginArray().BeginObject().Member("imageUrl", picture).EndObject().EndArray();
  WritePrices(json, l, options);
  WriteBuyingOptions(json, options);
  // The REST id contains "|", so it is URL-encoded in the address.
  json.Member("itemHref", c.BaseUrl + "/buy/browse/v1/item/" + UrlEncode(itemId));
  WriteSeller(json, seller);
  // A condition id of 0 means none, and both condition members are then left out.
  if (l.ConditionId != 0)
    json.Member("condition", l.ConditionDisplayName).Member("conditionId", std::to_string(l.ConditionId));
  WriteShipping(json, l);
  WriteLocation(json, l, c);
  // Creation and origin dates both come from the start time. topRatedBuyingExperience needs a
  // top-rated seller and accepted returns together. The last three flags are always false.
  json.Member("itemWebUrl", l.ViewItemUrl)
      .Member("itemCreationDate", FormatIsoUtc(l.StartTime))
      .Member("itemOriginDate", FormatIsoUtc(l.StartTime))
      .Member("itemEndDate", FormatIsoUtc(l.EndTime))
      .Member("legacyItemId", l.ItemId)
      .Member("topRatedBuyingExperience", seller.TopRatedSeller && l.ReturnsAccepted)
      .Member("priorityListing", false)
      .Member("adultOnly", false)
      .Member("availableCoupons", false)
      .EndObject();
}

}  // namespace sandbox
