/*
 * Fills one TeBayF_SearchItem from a Listing through section helpers, each of which writes one
 * child element of the item. ItemContext supplies what a single listing lacks: the marketplace
 * listings for seller lookup and the site country, the category tree for names, the current time,
 * the picture base, the buyer postal code and the output selector flags. Optional elements are set
 * only when the listing or the context has a value for them. Several fields are fixed: autoPay,
 * gift, expedited and one-day shipping, and multi-variation are false, and the selling state is
 * Active.
 */
#include "sandbox/service/finding_item.h"

#include "sandbox/postal_codes.h"
#include "sandbox/service/ebay_texts.h"

namespace sandbox {
namespace {

void SetAmount(TeBayF_Amount& amount, const Money& money) {
  // The amount is written as decimal text, with the currency set on its currencyId.
  amount.SetW3CStringValue(DecimalText(money.Value));
  amount.currencyId()->SetValue(money.Currency);
}

void SetTime(TeBayF_dateTime& value, UtcMillis instant) { value.SetW3CStringValue(FormatIsoUtc(instant)); }

void FillCategory(TeBayF_Category& out, int64_t categoryId, const CategoryTree& tree) {
  out.categoryId()->SetValue(std::to_string(categoryId));
  // An id the tree does not know still gets its categoryId, but no categoryName.
  if (const Category* category = tree.Find(categoryId)) out.categoryName()->SetValue(category->Name);
}

std::string_view ShipToLocations(const Listing& l) {
  // HomeCountry reports the listing's own country. Worldwide, and any other value, falls through
  // to "Worldwide".
  switch (l.ShipToLocations) {
    case ShipsTo::HomeCountry: return l.Country;
    case ShipsTo::Europe: return "Europe";
    case ShipsTo::Worldwide: break;
  }
  return "Worldwide";
}

void FillShipping(const Listing& l, TeBayF_ShippingInfo& out) {
  if (l.ShippingServiceCost) {
    SetAmount(*out.shippingServiceCost(), *l.ShippingServiceCost);
    // A stated cost of zero reads as Free and any other cost as Flat. With no cost given, local
    // pickup gives FreePickup and everything else gives Calculated.
    out.shippingType()->SetValue(l.ShippingServiceCost->Value == 0 ? "Free" : "Flat");
  } else {
    out.shippingType()->SetValue(l.LocalPickup ? "FreePickup" : "Calculated");
  }
  out.shipToLocations()->New()->SetValue(std::string(ShipToLocations(l)));
  out.expeditedShipping()->SetValue(false);
  out.oneDayShippingAvailable()->SetValue(false);
  // The handling time comes from the item id's last digit and lies from 1 to 3 days. For example,
  // an id ending in 7 gives 1 + 7 % 3 = 2, so it stays the same for an item across searches.
  out.handlingTime()->SetValue(1 + static_cast<int>(l.ItemId.back() - '0') % 3);
}

void FillSellingStatus(const Listing& l, UtcMillis now, TeBayF_SellingStatus& out) {
  SetAmount(*out.currentPrice(), l.CurrentPrice);
  SetAmount(*out.convertedCurrentPrice(), l.ConvertedCurrentPrice);
  if (l.BidCount) out.bidCount()->SetValue(*l.BidCount);
  out.sellingState()->SetValue("Active");
  // TimeLeftText receives the remaining milliseconds, which is the end time minus now.
  out.timeLeft()->SetW3CStringValue(TimeLeftText(l.EndTime - now));
}

void FillListingInfo(const Listing& l, TeBayF_ListingInfo& out) {
  out.bestOfferEnabled()->SetValue(l.BestOfferEnabled);
  out.buyItNowAvailable()->SetValue(l.BuyItNowPrice.has_value());
  if (l.BuyItNowPrice) SetAmount(*out.buyItNowPrice(), *l.BuyItNowPrice);
  if (l.ConvertedBuyItNowPrice) SetAmount(*out.convertedBuyItNowPrice(), *l.ConvertedBuyItNowPrice);
  SetTime(*out.startTime(), l.StartTime);
  SetTime(*out.endTime(), l.EndTime);
  out.listingType()->SetValue(std::string(ListingTypeName(l.Type)));
  out.gift()->SetValue(false);
}

void FillSeller(const Seller& s, TeBayF_SellerInfo& out) {
  out.sellerUserName()->SetValue(s.UserName);
  out.feedbackScore()->SetValue(s.FeedbackScore);
  out.positiveFeedbackPercent()->SetW3CStringValue(DecimalText(s.PositiveFeedbackPercent));
  // The star is derived from the feedback score alone.
  out.feedbackRatingStar()->SetValue(std::string(FeedbackRatingStar(s.FeedbackScore)));
  out.topRatedSeller()->SetValue(s.TopRatedSeller);
}

void FillLocation(const Listing& l, const ItemContext& c, TeBayF_SearchItem& item) {
  for (const std::string& method : l.PaymentMethods) item.paymentMethod()->New()->SetValue(method);
  item.autoPay()->SetValue(false);
  if (!l.PostalCode.empty()) item.postalCode()->SetValue(l.PostalCode);
  item.location()->SetValue(l.Location);
  item.country()->SetValue(l.Country);
  // With no buyer postal code, or when PostalDistanceKm gives no value, no distance element is
  // written.
  if (c.BuyerPostalCode.empty()) return;
  // The buyer is taken to be in the marketplace's country, while the listing uses its own country
  // and postal code.
  const auto km = PostalDistanceKm(c.Listings.Site().Country, c.BuyerPostalCode, l.Country, l.PostalCode);
  if (!km) return;
  item.distance()->SetW3CStringValue(DecimalText(*km));
  item.distance()->_unit()->SetValue("km");
}

void FillIdentity(const Listing& l, const ItemContext& c, TeBayF_SearchItem& item) {
  item.itemId()->SetValue(l.ItemId);
  item.title()->SetValue(l.Title);
  item.globalId()->SetValue(l.GlobalId);
  if (!l.Subtitle.empty()) item.subtitle()->SetValue(l.Subtitle);
  FillCategory(*item.primaryCategory(), l.PrimaryCategoryId, c.Tree);
  // A zero id marks a listing that has no secondary category.
  if (l.SecondaryCategoryId != 0) FillCategory(*item.secondaryCategory(), l.SecondaryCategoryId, c.Tree);
  item.galleryURL()->SetValue(GalleryUrl(c.PictureBase, l.ItemId));
  item.viewItemURL()->SetValue(l.ViewItemUrl);
}

}  // namespace

std::string GalleryUrl(const std::string& pictureBase, const std::string& itemId) {
  return pictureBase + "/pictures/" + itemId + ".png";
}

void FillSearchItem(const Listing& l, const ItemContext& c, TeBayF_SearchItem& item) {
  const Seller& seller = c.Listings.SellerOf(l);
  FillIdentity(l, c, item);
  FillLocation(l, c, item);
  // Store info needs both the StoreInfo selector and a seller who has a store name.
  if (c.StoreInfo && !seller.StoreName.empty()) {
    item.storeInfo()->storeName()->SetValue(seller.StoreName);
    item.storeInfo()->storeURL()->SetValue(seller.StoreUrl);
  }
  if (c.SellerInfo) FillSeller(seller, *item.sellerInfo());
  FillShipping(l, *item.shippingInfo());
  FillSellingStatus(l, c.Now, *item.sellingStatus());
  FillListingInfo(l, *item.listingInfo());
  item.returnsAccepted()->SetValue(l.ReturnsAccepted);
  if (l.ConditionId != 0) {
    item.condition()->conditionId()->SetValue(l.ConditionId);
    item.condition()->conditionDisplayName()->SetValue(l.ConditionDisplayName);
  }
  item.isMultiVariationListing()->SetValue(false);
  // A listing counts as top rated only when its seller is top rated and it also accepts returns.
  item.topRatedListing()->SetValue(seller.TopRatedSeller && l.ReturnsAccepted);
  if (l.EBayPlusEnabled) item.eBayPlusEnabled()->SetValue(true);
}

}  // namespace sandbox
