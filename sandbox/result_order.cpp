/*
 * Turns the Browse API's sort text into a ResultOrder and reorders a list of listing indexes by
 * it. Each order computes a key per listing, and stable_sort compares the keys, so listings with
 * equal keys keep the order the list came in. Descending orders negate the key rather than
 * reversing the comparison.
 */
#include "sandbox/result_order.h"

#include <algorithm>
#include <limits>

namespace sandbox {
namespace {

double ShippingCost(const Listing& listing, const Marketplace& site) {
  // No shipping cost counts as 0, so such a listing sorts by its item price alone.
  if (!listing.ShippingServiceCost) return 0;
  const Money& cost = *listing.ShippingServiceCost;
  if (cost.Currency == site.Currency) return cost.Value;
  // The cost is converted from the first marketplace with its currency; a currency no marketplace
  // uses is taken as is.
  for (const Marketplace& other : Marketplaces())
    if (other.Currency == cost.Currency) return ConvertPrice(cost.Value, other, site);
  return cost.Value;
}

template <class Key>
void SortBy(std::vector<uint32_t>& matches, const MarketplaceListings& listings, Key key) {
  const auto& all = listings.Listings();
  std::stable_sort(matches.begin(), matches.end(),
                   [&](uint32_t a, uint32_t b) { return key(all[a]) < key(all[b]); });
}

}  // namespace

std::optional<ResultOrder> ParseResultOrder(std::string_view sort) {
  if (sort.empty()) return ResultOrder::BestMatch;
  if (sort == "price") return ResultOrder::TotalPriceAscending;
  if (sort == "-price") return ResultOrder::TotalPriceDescending;
  if (sort == "distance") return ResultOrder::Distance;
  if (sort == "newlyListed") return ResultOrder::NewlyListed;
  if (sort == "endingSoonest") return ResultOrder::EndingSoonest;
  return std::nullopt;
}

double TotalPrice(const Listing& listing, const Marketplace& site) {
  // Uses the converted price, so both parts are in the site's currency.
  return listing.ConvertedCurrentPrice.Value + ShippingCost(listing, site);
}

void SortListings(std::vector<uint32_t>& matches, const MarketplaceListings& listings,
                  ResultOrder order, const DistanceOf& distance) {
  const Marketplace& site = listings.Site();
  switch (order) {
    case ResultOrder::BestMatch:
      // Best Match leaves the list as given.
      return;
    case ResultOrder::TotalPriceAscending:
      return SortBy(matches, listings, [&](const Listing& l) { return TotalPrice(l, site); });
    case ResultOrder::TotalPriceDescending:
      return SortBy(matches, listings, [&](const Listing& l) { return -TotalPrice(l, site); });
    case ResultOrder::Distance:
      // Without a distance function the list keeps its order. Listings without a distance get
      // infinity, so they sort after all others and keep their order among themselves.
      if (!distance) return;
      return SortBy(matches, listings, [&](const Listing& l) {
        return distance(l).value_or(std::numeric_limits<double>::infinity());
      });
    case ResultOrder::NewlyListed:
      // Negating the start time puts the latest first while the sort still runs ascending.
      return SortBy(matches, listings, [](const Listing& l) { return -l.StartTime; });
    case ResultOrder::EndingSoonest:
      return SortBy(matches, listings, [](const Listing& l) { return l.EndTime; });
  }
}

}  // namespace sandbox
