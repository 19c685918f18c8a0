/*
 * Checks SelectPage's page window. The tests cover page totals for a number of entries, the bounds
 * of 1 to 100 entries per page, the limit of 100 pages, and a later page starting with its
 * predecessor's last entry when there is room, without any entry going unserved. A paged search
 * over a whole catalogue must then find every listing once.
 */
#include "sandbox/pagination.h"

#include <gtest/gtest.h>

#include <set>

#include "sandbox/catalogue.h"
#include "sandbox/search_engine.h"

namespace sandbox {
namespace {

// One table row: the entries found, the asked page size and page number, and the expected page
// count and number of entries served.
struct TotalsCase {
  size_t entries;
  int perPage;
  int page;
  int64_t totalPages;
  size_t count;
};

class PageTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(PageTotalsTest, ReportsTotalsAndServesThePage) {
  const TotalsCase& c = GetParam();
  const PageWindow w = SelectPage(c.entries, c.perPage, c.page);
  EXPECT_EQ(w.TotalEntries, static_cast<int64_t>(c.entries));
  EXPECT_EQ(w.TotalPages, c.totalPages);
  EXPECT_EQ(w.Count, c.count);
}

// Worked rows: 250 entries at 100 per page give 3 pages. A page size of 500 serves 100 and still
// counts 3 pages. A page size of 0 counts as 1, so 7 entries make 7 pages. Page 0 is served like
// page 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PageTotalsTest,
    ::testing::Values(TotalsCase{0, 100, 1, 0, 0},  // nothing found
                      TotalsCase{1, 100, 1, 1, 1},
                      TotalsCase{250, 100, 3, 3, 51},  // page 2 repeated one entry
                      TotalsCase{300, 100, 3, 3, 100},
                      TotalsCase{250, 100, 4, 3, 0},  // beyond the last page
                      TotalsCase{9900, 100, 99, 99, 100},
                      TotalsCase{15000, 100, 100, 150, 100},  // eBay serves 100 pages ...
                      TotalsCase{15000, 100, 101, 150, 0},    // ... and no more
                      TotalsCase{250, 500, 1, 3, 100},        // at most 100 per page
                      TotalsCase{7, 0, 1, 7, 1},              // at least one per page
                      TotalsCase{7, 3, 0, 3, 3}),             // page 0 reads as page 1
    [](const auto& info) {
      // Names each row by its inputs, e.g. Entries250PerPage100Page3, so a failure points at its
      // row.
      return "Entries" + std::to_string(info.param.entries) + "PerPage" + std::to_string(info.param.perPage) + "Page" +
             std::to_string(info.param.page);
    });

// Every entry is served on some page, and a page that repeats starts with its predecessor's last.
TEST(PageRepeatTest, RepeatedEntriesNeverCostAnEntry) {
  // The counts include ones with a partial last page and exact multiples of 100.
  for (size_t entries : {101u, 150u, 199u, 200u, 250u, 401u, 1000u, 9999u}) {
    const PageWindow firstPage = SelectPage(entries, 100, 1);
    std::set<size_t> served;
    size_t previousLast = 0;
    int repeats = 0;
    // Walks every page, recording each served entry index and whether the page starts at the
    // previous page's last index.
    for (int page = 1; page <= firstPage.TotalPages; ++page) {
      const PageWindow w = SelectPage(entries, 100, page);
      ASSERT_GT(w.Count, 0u) << entries << " page " << page;
      if (page > 1 && w.First == previousLast) ++repeats;
      // RepeatsEntryOfPreviousPage must tell from the window and page number alone what the walk
      // observed.
      EXPECT_EQ(RepeatsEntryOfPreviousPage(w, page), page > 1 && w.First == previousLast);
      for (size_t i = w.First; i < w.First + w.Count; ++i) served.insert(i);
      previousLast = w.First + w.Count - 1;
    }
    EXPECT_EQ(served.size(), entries) << entries;
    EXPECT_EQ(*served.rbegin(), entries - 1) << entries;
    // A partial last page leaves room, so at least one page must start with its predecessor's last
    // entry.
    if (entries % 100 != 0 && entries > 100) {
      EXPECT_GT(repeats, 0) << entries;
    }
    if (entries % 100 == 0) {
      EXPECT_EQ(repeats, 0) << entries;  // no room on the last page
    }
  }
}

TEST(PageRepeatTest, SecondPageStartsWithLastOfFirstWhenThereIsRoom) {
  const PageWindow page1 = SelectPage(150, 100, 1);
  const PageWindow page2 = SelectPage(150, 100, 2);
  EXPECT_EQ(page1.First, 0u);
  // With 150 entries, page 1 serves 0 to 99 and page 2 starts back at 99. Its 51 entries run to
  // 149, so the walk ends on the last entry.
  EXPECT_EQ(page2.First, 99u);
  EXPECT_EQ(page2.Count, 51u);
}

TEST(PagedSearchTest, ReadingAllPagesOfTheCatalogueFindsEveryListingOnce) {
  // 2000 listings make many pages of 100, so the walk passes pages that repeat an entry.
  const Catalogue catalogue({3, 500, 2000, MakeUtc(2024, 6, 1, 12)});
  const MarketplaceListings& site = *catalogue.ForSite("EBAY-AT");
  SearchRequest request;
  request.ItemFilters = {{"HideDuplicateItems", {"true"}}};
  request.EntriesPerPage = 100;
  std::vector<std::string> read;
  std::set<std::string> distinct;
  SearchOutcome page;
  do {
    page = FindItemsAdvanced(site, catalogue.Categories(), request, catalogue.Options().Now);
    ASSERT_FALSE(page.Error);
    for (const Listing* l : page.Items) {
      read.push_back(l->ItemId);
      distinct.insert(l->ItemId);
    }
    ++request.PageNumber;
  } while (request.PageNumber <= page.Page.TotalPages);
  // Counting distinct numbers removes the repeats, which must leave exactly the reported total.
  EXPECT_EQ(static_cast<int64_t>(distinct.size()), page.Page.TotalEntries);
  EXPECT_GT(read.size(), distinct.size());  // some listings recur on the next page
  request.PageNumber = 2;
  const SearchOutcome second =
      FindItemsAdvanced(site, catalogue.Categories(), request, catalogue.Options().Now);
  // Page 2 must begin with the hundredth number read, which is the last of page 1.
  EXPECT_EQ(second.Items.front()->ItemId, read[99]);
}

}  // namespace
}  // namespace sandbox
