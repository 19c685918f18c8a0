// The Browse API's search over one marketplace: the engine's matches narrowed by what only Browse
// asks (buying options, returns, eBay Plus, pick-up radius), sorted as asked and cut to the page
// of `limit` entries at `offset`, never beyond the 10,000th listing.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "sandbox/category_tree.h"
#include "sandbox/marketplace_listings.h"
#include "sandbox/service/browse_errors.h"
#include "sandbox/service/browse_request.h"

namespace sandbox {

struct BrowseResult {
  int64_t Total = 0;  // every match, also beyond the 10,000 that can be paged to
  std::vector<const Listing*> Items;
};

// Every match in the requested order, as indexes into the marketplace's listings. A top-level
// category without keywords is eBay's error 12013; the engine's errors come in the Browse API's
// terms (12009 category, 12003 seller, 12002 filter value).
std::variant<std::vector<uint32_t>, BrowseError> MatchBrowse(const MarketplaceListings& listings,
                                                             const CategoryTree& tree, const BrowseRequest& request,
                                                             UtcMillis now);

// The request's page of the matches.
BrowseResult PageOfMatches(const std::vector<uint32_t>& matches, const MarketplaceListings& listings,
                           const BrowseRequest& request);

// MatchBrowse and its page.
std::variant<BrowseResult, BrowseError> SearchBrowse(const MarketplaceListings& listings, const CategoryTree& tree,
                                                     const BrowseRequest& request, UtcMillis now);

}  // namespace sandbox
