/*
 * Answers a Browse search in two steps that share the same listings. MatchBrowse first refuses a
 * browse of a top-level category that has no keywords. It then runs the shared search engine with
 * the Browse keyword syntax and the Browse-only listing conditions, turns engine errors into
 * Browse errors and sorts the matching indexes. PageOfMatches turns a slice of those indexes into
 * listing pointers. The indexes point into listings.Listings(), so the same MarketplaceListings
 * must reach both steps; SearchBrowse chains them.
 */
#include "sandbox/service/browse_search.h"

#include <algorithm>

#include "sandbox/browse_keyword_syntax.h"
#include "sandbox/filter_values.h"
#include "sandbox/postal_codes.h"
#include "sandbox/search_engine.h"

namespace sandbox {
namespace {

BrowseError FromSearchError(const SearchError& error) {
  switch (static_cast<SearchErrorId>(error.ErrorId)) {
    case SearchErrorId::InvalidCategoryId: return InvalidCategoryIds();
    case SearchErrorId::UnknownSeller: return InvalidSeller();
    case SearchErrorId::InvalidDateTime:
    case SearchErrorId::InvalidEndTimeRange: return InvalidFilterValue("itemEndDate");
    case SearchErrorId::InvalidItemCondition: return InvalidFilterValue("conditionIds");
    default: return InvalidFilterValue("filter");
  }
}

bool BrowsesTopLevelCategory(const SearchRequest& search, const CategoryTree& tree) {
  // Any character other than a blank makes this a keyword search; keywords of blanks only, such as
  // "  ", still count as none.
  if (search.Keywords.find_first_not_of(' ') != std::string::npos) return false;
  return std::any_of(search.CategoryIds.begin(), search.CategoryIds.end(), [&](const std::string& id) {
    // Ids that do not parse or are not in the tree count as not top-level here, so they never give
    // this error.
    const auto number = ParseWholeNumber(id);
    const Category* category = number ? tree.Find(*number) : nullptr;
    return category && category->Level == 1;
  });
}

std::optional<double> DistanceKm(const PickupArea& area, const Listing& l) {
  return PostalDistanceKm(area.Country, area.PostalCode, l.Country, l.PostalCode);
}

ListingCondition BrowseOnlyConditions(const BrowseRequest& r) {
  // The condition captures the request by reference, so it must not be kept beyond this request.
  return [&r](const Listing& l) {
    // Buying options are bit sets: a listing passes if it shares at least one option with the
    // request.
    if ((BuyingOptionsOf(l) & r.BuyingOptions) == 0) return false;
    if (r.ReturnsAcceptedOnly && !l.ReturnsAccepted) return false;
    if (r.EbayPlusOnly && !l.EBayPlusEnabled) return false;
    if (!r.Pickup) return true;
    const auto km = DistanceKm(*r.Pickup, l);
    // A listing whose distance cannot be worked out is left out; the radius itself is inclusive.
    return km && *km <= r.Pickup->RadiusKm;
  };
}

}  // namespace

std::variant<std::vector<uint32_t>, BrowseError> MatchBrowse(const MarketplaceListings& listings,
                                                             const CategoryTree& tree, const BrowseRequest& r,
                                                             UtcMillis now) {
  if (BrowsesTopLevelCategory(r.Search, tree)) return TopLevelCategoryBrowsing();
  auto matched =
      MatchingListings(listings, tree, r.Search, ParseBrowseKeywords(r.Search.Keywords), now, BrowseOnlyConditions(r));
  if (auto* error = std::get_if<SearchError>(&matched)) return FromSearchError(*error);
  std::vector<uint32_t>& matches = std::get<std::vector<uint32_t>>(matched);
  // Sorting is skipped only for distance order without a pick-up area, where the distance
  // function, which dereferences r.Pickup, has nothing to measure from; the matches then keep the
  // engine's order.
  if (r.Order != ResultOrder::Distance || r.Pickup)
    SortListings(matches, listings, r.Order, [&r](const Listing& l) { return DistanceKm(*r.Pickup, l); });
  return std::move(matches);
}

BrowseResult PageOfMatches(const std::vector<uint32_t>& matches, const MarketplaceListings& listings,
                           const BrowseRequest& r) {
  BrowseResult result;
  result.Total = static_cast<int64_t>(matches.size());
  // Example: 25,000 matches, offset 9,990, limit 50 gives min(25,000, 10,040, 10,000) = 10,000, so
  // only 10 items, while Total stays 25,000. An offset at or beyond end yields an empty page.
  const size_t end = std::min({matches.size(), static_cast<size_t>(r.Offset) + static_cast<size_t>(r.Limit),
                               static_cast<size_t>(kMaxBrowseListings)});
  // The items point into the listings, so they are valid only while that storage is unchanged.
  for (size_t k = static_cast<size_t>(r.Offset); k < end; ++k) result.Items.push_back(&listings.Listings()[matches[k]]);
  return result;
}

std::variant<BrowseResult, BrowseError> SearchBrowse(const MarketplaceListings& listings, const CategoryTree& tree,
                                                     const BrowseRequest& r, UtcMillis now) {
  auto matched = MatchBrowse(listings, tree, r, now);
  if (auto* error = std::get_if<BrowseError>(&matched)) return std::move(*error);
  return PageOfMatches(std::get<std::vector<uint32_t>>(matched), listings, r);
}

}  // namespace sandbox
