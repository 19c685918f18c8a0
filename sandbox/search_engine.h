// findItemsAdvanced over one marketplace's listings: the matching listings in eBay's default
// order, one page of them and the totals.
#pragma once

#include <optional>
#include <vector>

#include "sandbox/category_tree.h"
#include "sandbox/listing.h"
#include "sandbox/marketplace_listings.h"
#include "sandbox/pagination.h"
#include "sandbox/search_error.h"
#include "sandbox/search_request.h"

namespace sandbox {

struct SearchOutcome {
  std::optional<SearchError> Error;  // set: the request failed, nothing else is meaningful
  PageWindow Page;
  std::vector<const Listing*> Items;  // the entries of the requested page
};

// Listings that have ended by `now` are never found. Each category id includes its descendants;
// an id that is not a number or not in the tree is eBay's error 3.
SearchOutcome FindItemsAdvanced(const MarketplaceListings& listings, const CategoryTree& tree,
                                const SearchRequest& request, UtcMillis now);

}  // namespace sandbox
