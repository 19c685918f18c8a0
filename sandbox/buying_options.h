// The buying options of a listing as the Browse API names them, derived from its listing type.
#pragma once

#include <optional>
#include <string_view>

#include "sandbox/listing.h"

namespace sandbox {

// One bit per buying option.
enum BuyingOption : unsigned {
  kAuction = 1u << 0,
  kFixedPrice = 1u << 1,
  kBestOffer = 1u << 2,
  kClassifiedAd = 1u << 3,
};

// AUCTION for auctions, FIXED_PRICE for fixed-price and shop listings and for auctions with
// Buy It Now as long as nobody has bid, CLASSIFIED_AD for advertisements, BEST_OFFER where the
// seller takes offers.
unsigned BuyingOptionsOf(const Listing& listing);

// "AUCTION", "FIXED_PRICE", "BEST_OFFER", "CLASSIFIED_AD".
std::string_view BuyingOptionName(BuyingOption option);
// The order in which an answer lists a listing's options.
inline constexpr BuyingOption kBuyingOptionsInOrder[] = {kAuction, kFixedPrice, kBestOffer,
                                                         kClassifiedAd};

// Exact spelling; nothing for any other text.
std::optional<BuyingOption> ParseBuyingOption(std::string_view name);

}  // namespace sandbox
