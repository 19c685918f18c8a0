// eBay's paging of a result list: pages of 1 to 100 entries, at most 100 pages served.
//
// Listings move while a buyer pages through a result, so on eBay an item now and then shows up
// again as the first item of the next page. The sandbox repeats this deterministically: the first
// entry of pages 2, 5, 8, ... is the last entry of the page before, as long as the last page has
// room for the shifted entries, so that every entry is still served on some page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sandbox {

constexpr int kMaxEntriesPerPage = 100;
constexpr int kMaxPages = 100;

struct PageWindow {
  int EntriesPerPage = kMaxEntriesPerPage;  // the request's value, brought into 1 .. 100
  int PageNumber = 1;                       // the request's value, at least 1
  int64_t TotalEntries = 0;
  int64_t TotalPages = 0;  // as eBay reports it, also beyond the pages it serves
  size_t First = 0;        // index of the page's first entry in the result list
  size_t Count = 0;        // 0 for a page beyond the last one or beyond page 100
};

PageWindow SelectPage(size_t totalEntries, int entriesPerPage, int pageNumber);

// Whether page `page` starts with the last entry of the page before.
bool RepeatsEntryOfPreviousPage(const PageWindow& window, int page);

}  // namespace sandbox
