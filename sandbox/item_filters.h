// The item filters of a findItemsAdvanced request, read once and then tested listing by listing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sandbox/listing.h"
#include "sandbox/marketplace_listings.h"
#include "sandbox/search_error.h"
#include "sandbox/search_request.h"

namespace sandbox {

constexpr UtcMillis kEndTimeTolerance = kMinute;

class ItemFilterSet {
 public:
  // Reads the buyer's postal code and every item filter; the first invalid one gives eBay's error
  // (18 postal code, 24 end-time range, 28 unknown seller, or the error of a malformed value).
  // Filters with names eBay does not know are ignored, as is MaxDistance without a postal code.
  // End times up to kEndTimeTolerance before `now` still count as "now", since the client's
  // clock and the way to the service never agree to the millisecond.
  static std::variant<ItemFilterSet, SearchError> Read(const SearchRequest& request,
                                                       const MarketplaceListings& listings,
                                                       UtcMillis now);

  bool Accepts(size_t listing) const;
  bool HidesDuplicates() const { return hideDuplicates_; }

 private:
  struct ConditionRange {
    int first, last;
  };
  using Values = std::vector<std::string>;
  using Result = std::optional<SearchError>;

  explicit ItemFilterSet(const MarketplaceListings& listings) : listings_(&listings) {}
  Result ReadFilter(const ItemFilter& filter);
  Result ReadSingleValue(std::string_view name, std::string_view value);
  Result CheckEndTimes(UtcMillis now) const;

  Result ReadSellers(const Values& values);
  Result ReadExcludedSellers(const Values& values);
  Result ReadLocatedIn(const Values& values);
  Result ReadListingTypes(const Values& values);
  Result ReadBusinessType(const Values& values);
  Result ReadConditions(const Values& values);

  bool AcceptsSeller(const Listing& l) const;
  bool AcceptsOffer(const Listing& l) const;
  bool AcceptsDelivery(const Listing& l) const;
  bool AcceptsEndTime(const Listing& l) const;

  const MarketplaceListings* listings_;
  std::vector<char> allowedSellers_;   // by seller index; empty: any seller
  std::vector<char> excludedSellers_;  // by seller index; empty: none
  bool topRatedOnly_ = false;
  std::optional<long long> feedbackMin_;
  std::vector<std::string> locatedIn_;  // empty: anywhere
  std::string availableTo_;             // empty: any
  unsigned listingTypes_ = 0;           // one bit per ListingType; 0: any
  std::optional<SellerBusinessType> businessType_;
  std::vector<ConditionRange> conditions_;  // empty: any; {0, 0} stands for "no condition"
  std::optional<long long> minBids_, maxBids_, minQuantity_, maxQuantity_, maxDistance_;
  std::optional<double> minPrice_, maxPrice_;
  std::string paymentMethod_;  // folded; empty: any
  bool freeShippingOnly_ = false;
  bool localPickupOnly_ = false;
  bool bestOfferOnly_ = false;
  bool hideDuplicates_ = false;
  std::string buyerPostalCode_;
  std::optional<UtcMillis> endTimeFrom_, endTimeTo_;
};

}  // namespace sandbox
