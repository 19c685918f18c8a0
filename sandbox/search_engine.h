// The search over one marketplace's listings: the matching listings in eBay's default order, and
// findItemsAdvanced's page of them with the totals.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "sandbox/category_tree.h"
#include "sandbox/keyword_syntax.h"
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

// One more condition a listing must meet, beyond the request's own (empty: none).
using ListingCondition = std::function<bool(const Listing&)>;

// Indexes of every matching listing in eBay's default order, duplicate offers hidden when the
// request asks for it; or the request's error. Listings that have ended by `now` are never found.
// Each category id includes its descendants; an id that is not a number or not in the tree is
// eBay's error 3.
std::variant<std::vector<uint32_t>, SearchError> MatchingListings(
    const MarketplaceListings& listings, const CategoryTree& tree, const SearchRequest& request,
    UtcMillis now, const ListingCondition& also = {});
// The same with the request's keywords already read (the Browse API reads them in its own syntax);
// `request.Keywords` is not read again.
std::variant<std::vector<uint32_t>, SearchError> MatchingListings(
    const MarketplaceListings& listings, const CategoryTree& tree, const SearchRequest& request,
    const KeywordQuery& keywords, UtcMillis now, const ListingCondition& also = {});

// The page the request asks for of matches found before.
SearchOutcome PageOfMatches(const MarketplaceListings& listings, const std::vector<uint32_t>& matches,
                            const SearchRequest& request);

// The matching listings as findItemsAdvanced pages them.
SearchOutcome FindItemsAdvanced(const MarketplaceListings& listings, const CategoryTree& tree,
                                const SearchRequest& request, UtcMillis now);

}  // namespace sandbox
