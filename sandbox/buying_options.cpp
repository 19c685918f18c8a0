/*
 * Maps a listing's type and Best Offer flag to a bit set of Browse API buying options, and
 * converts single options to and from their names; parsing tries each name in
 * kBuyingOptionsInOrder.
 */
#include "sandbox/buying_options.h"

namespace sandbox {

unsigned BuyingOptionsOf(const Listing& listing) {
  unsigned options = 0;
  switch (listing.Type) {
    case ListingType::Auction:
      options = kAuction;
      break;
    case ListingType::AuctionWithBIN:
      // eBay withdraws Buy It Now with the first bid.
      options = listing.BidCount.value_or(0) > 0 ? kAuction : kAuction | kFixedPrice;
      break;
    case ListingType::FixedPrice:
    case ListingType::StoreInventory:
      options = kFixedPrice;
      break;
    case ListingType::Classified:
      options = kClassifiedAd;
      break;
  }
  // Best Offer is added on top of whatever the type gave, e.g. a fixed-price listing taking offers
  // yields kFixedPrice | kBestOffer = 6.
  if (listing.BestOfferEnabled) options |= kBestOffer;
  return options;
}

std::string_view BuyingOptionName(BuyingOption option) {
  switch (option) {
    case kAuction: return "AUCTION";
    case kFixedPrice: return "FIXED_PRICE";
    case kBestOffer: return "BEST_OFFER";
    case kClassifiedAd: return "CLASSIFIED_AD";
  }
  return {};
}

std::optional<BuyingOption> ParseBuyingOption(std::string_view name) {
  for (BuyingOption option : kBuyingOptionsInOrder)
    if (BuyingOptionName(option) == name) return option;
  return std::nullopt;
}

}  // namespace sandbox
