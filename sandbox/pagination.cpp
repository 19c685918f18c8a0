/*
 * Computes which slice of the result list a page shows, moving each later page back by the number
 * of entries repeated before it. SelectPage and RepeatsEntryOfPreviousPage count repeats with the
 * same helper, so they agree on which pages start with a repeat.
 */
#include "sandbox/pagination.h"

#include <algorithm>

namespace sandbox {
namespace {

// Page boundaries after pages 1, 4, 7, ... let an entry recur.
int64_t BoundariesBefore(int64_t page) { return page <= 1 ? 0 : (page - 2) / 3 + 1; }

// Entries repeated before `page`: one per recurring boundary, limited by the room on the last page.
int64_t RepeatsBefore(int64_t page, int64_t totalEntries, int64_t perPage, int64_t totalPages) {
  // Free places on the last page: 250 entries at 100 per page make 3 pages and room 50, while 300
  // entries leave room 0 and nothing repeats.
  const int64_t room = totalPages * perPage - totalEntries;
  return std::min(BoundariesBefore(std::min(page, totalPages)), room);
}

}  // namespace

PageWindow SelectPage(size_t totalEntries, int entriesPerPage, int pageNumber) {
  PageWindow w;
  w.EntriesPerPage = std::clamp(entriesPerPage, 1, kMaxEntriesPerPage);
  w.PageNumber = std::max(pageNumber, 1);
  w.TotalEntries = static_cast<int64_t>(totalEntries);
  // Ceiling division; zero entries give zero pages, so even page 1 is beyond the end.
  w.TotalPages = (w.TotalEntries + w.EntriesPerPage - 1) / w.EntriesPerPage;
  // Pages past the end or past page 100 keep First and Count at 0, but the totals are still
  // reported.
  if (w.PageNumber > w.TotalPages || w.PageNumber > kMaxPages) return w;
  const int64_t repeats =
      RepeatsBefore(w.PageNumber, w.TotalEntries, w.EntriesPerPage, w.TotalPages);
  // With 250 entries at 100 per page, page 2 has 1 repeat and starts at 99; page 3 also has 1 and
  // shows entries 199 to 249.
  const int64_t first = static_cast<int64_t>(w.PageNumber - 1) * w.EntriesPerPage - repeats;
  w.First = static_cast<size_t>(first);
  w.Count = static_cast<size_t>(std::min<int64_t>(w.EntriesPerPage, w.TotalEntries - first));
  return w;
}

bool RepeatsEntryOfPreviousPage(const PageWindow& window, int page) {
  if (page < 2 || page > window.TotalPages || page > kMaxPages) return false;
  const auto before = [&](int p) {
    return RepeatsBefore(p, window.TotalEntries, window.EntriesPerPage, window.TotalPages);
  };
  // A page repeats exactly when the repeat count grows over the page before; once the room is used
  // up, the count stops growing.
  return before(page) > before(page - 1);
}

}  // namespace sandbox
