/*
 * Runs a search in fixed stages. It reads the item filters, then the category ids, and keeps each
 * listing that passes every test. Repeated offers are then dropped if asked for, and the requested
 * page is cut out. The first reading error stops the search, so a bad filter is reported before a
 * bad category. Listings are handled throughout as indexes into MarketplaceListings::Listings, and
 * the page's items point into that vector.
 */
#include "sandbox/search_engine.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "sandbox/filter_values.h"
#include "sandbox/item_filters.h"
#include "sandbox/keyword_matcher.h"
#include "sandbox/keyword_syntax.h"
#include "sandbox/result_order.h"

namespace sandbox {
namespace {

using CategoryRanges = std::vector<RankRange>;

std::variant<CategoryRanges, SearchError> ReadCategories(const std::vector<std::string>& ids,
                                                         const CategoryTree& tree) {
  CategoryRanges ranges;
  for (const std::string& text : ids) {
    // A text that is not a whole number and an id the tree lacks both give InvalidCategoryId; the
    // first bad id fails the whole request.
    const auto id = ParseWholeNumber(text);
    const auto range = id ? tree.SubtreeOf(*id) : std::nullopt;
    if (!range) return MakeSearchError(SearchErrorId::InvalidCategoryId);
    ranges.push_back(*range);
  }
  return ranges;
}

bool InCategories(const MarketplaceListings& listings, size_t i, const CategoryRanges& ranges) {
  // No ids means no category restriction. Otherwise a listing matches when its primary or
  // secondary rank lies in any requested subtree.
  if (ranges.empty()) return true;
  const uint32_t primary = listings.PrimaryRank(i);
  const uint32_t secondary = listings.SecondaryRank(i);
  return std::any_of(ranges.begin(), ranges.end(), [&](const RankRange& r) {
    return r.Contains(primary) || r.Contains(secondary);
  });
}

// References only; the objects behind them must outlive the Match call, as the locals of
// MatchingListings do.
struct Criteria {
  const CategoryRanges& categories;
  const ItemFilterSet& filters;
  const KeywordMatcher& keywords;
  const ListingCondition& also;
};

std::vector<uint32_t> Match(const MarketplaceListings& listings, const Criteria& c, UtcMillis now) {
  std::vector<uint32_t> matches;
  // A query that can match nothing skips the scan and gives an empty list.
  if (c.keywords.MatchesNothing()) return matches;
  const auto& all = listings.Listings();
  for (uint32_t i = 0; i < all.size(); ++i) {
    // The tests stop at the first failure, so a listing whose EndTime is at or before `now` is
    // dropped before categories, filters and keywords are checked. An empty `also` accepts every
    // listing.
    if (all[i].EndTime > now && InCategories(listings, i, c.categories) && c.filters.Accepts(i) &&
        c.keywords.Matches(i) && (!c.also || c.also(all[i])))
      matches.push_back(i);
  }
  return matches;
}

// Keeps the first listing of every offer that was listed more than once.
void HideDuplicates(const MarketplaceListings& listings, std::vector<uint32_t>& matches) {
  // Group ids are listing indexes, so one flag per listing covers all groups. std::exchange sets
  // the flag and returns its old value, so the first match of a group stays and later ones are
  // erased: matches 3, 5, 7 with 3 and 7 in group 3 become 3, 5.
  std::vector<char> seen(listings.Listings().size(), 0);
  std::erase_if(matches, [&](uint32_t i) {
    char& offer = seen[listings.DuplicateGroup(i)];
    return std::exchange(offer, 1) != 0;
  });
}

}  // namespace

std::variant<std::vector<uint32_t>, SearchError> MatchingListings(
    const MarketplaceListings& listings, const CategoryTree& tree, const SearchRequest& request,
    UtcMillis now, const ListingCondition& also) {
  // Reads the keywords in the Finding syntax from request.Keywords and hands them to the overload
  // below.
  return MatchingListings(listings, tree, request, ParseKeywords(request.Keywords), now, also);
}

std::variant<std::vector<uint32_t>, SearchError> MatchingListings(
    const MarketplaceListings& listings, const CategoryTree& tree, const SearchRequest& request,
    const KeywordQuery& query, UtcMillis now, const ListingCondition& also) {
  // The filters are read before the categories, which fixes the order in which errors are
  // reported.
  auto filters = ItemFilterSet::Read(request, listings, now);
  if (auto* error = std::get_if<SearchError>(&filters)) return std::move(*error);
  auto categories = ReadCategories(request.CategoryIds, tree);
  if (auto* error = std::get_if<SearchError>(&categories)) return std::move(*error);
  const ItemFilterSet& filterSet = std::get<ItemFilterSet>(filters);
  const KeywordMatcher keywords(query, listings.Words(), request.DescriptionSearch);
  std::vector<uint32_t> matches =
      Match(listings, {std::get<CategoryRanges>(categories), filterSet, keywords, also}, now);
  // Runs on matches in ascending index order, so each offer keeps its lowest-indexed matching
  // listing, and this happens before any sorting.
  if (filterSet.HidesDuplicates()) HideDuplicates(listings, matches);
  return matches;
}

SearchOutcome FindItemsAdvanced(const MarketplaceListings& listings, const CategoryTree& tree,
                                const SearchRequest& request, UtcMillis now) {
  SearchOutcome outcome;
  // On error the outcome carries only the error; Page and Items stay empty.
  auto matched = MatchingListings(listings, tree, request, now);
  if (auto* error = std::get_if<SearchError>(&matched)) {
    outcome.Error = std::move(*error);
    return outcome;
  }
  std::vector<uint32_t>& matches = std::get<std::vector<uint32_t>>(matched);
  // The stable sort runs after duplicates are hidden and before paging; otherwise the matches keep
  // their index order.
  if (request.NewestFirst) SortListings(matches, listings, ResultOrder::NewlyListed);
  return PageOfMatches(listings, matches, request);
}

SearchOutcome PageOfMatches(const MarketplaceListings& listings, const std::vector<uint32_t>& matches,
                            const SearchRequest& request) {
  SearchOutcome outcome;
  outcome.Page = SelectPage(matches.size(), request.EntriesPerPage, request.PageNumber);
  for (size_t k = 0; k < outcome.Page.Count; ++k)
    outcome.Items.push_back(&listings.Listings()[matches[outcome.Page.First + k]]);
  return outcome;
}

}  // namespace sandbox
