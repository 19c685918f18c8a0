/*
 * Turns the watched saved searches into call counts per run and checks them against the daily
 * budget. WatchedMasks pairs each watched search in the store with the mask loaded from its
 * Searches row. WatchedRequestsPerRun and WatchedSearchesBudget turn each mask into a number of
 * requests, and WatchBudget judges that list at an interval. WatchRefusal and
 * SetCurrentSearchWatched apply the budget to the current row of a live query, and only then write
 * its Watch field.
 */
#include "data/watch_budget_check.h"

#include <QLocale>

#include <algorithm>

#include "data/database.h"
#include "data/live_query.h"
#include "data/search_record.h"
#include "shell/watch_options.h"
#include "search/browse_request.h"
#include "search/typo_variants.h"

// Browse gets kBrowseKeywordsLength; every other api gets kFindingKeywordsLength.
qsizetype WatchKeywordsLength(TSearchApi api) {
  return api == TSearchApi::Browse ? kBrowseKeywordsLength : kFindingKeywordsLength;
}

QList<std::pair<TWatchedSearch, TSearchMask>> WatchedMasks(TDatabase& db, const QString& onlyName) {
  TWatchStore store(db);
  TLiveQuery searches(db);
  searches.SQL = QStringLiteral("SELECT * FROM Searches");
  searches.Open();
  QList<std::pair<TWatchedSearch, TSearchMask>> masks;
  for (const TWatchedSearch& search : store.WatchedSearches()) {
    // An empty onlyName keeps every watched search. Otherwise only exact name matches are kept, so
    // several rows that share one name all pass.
    if (!onlyName.isEmpty() && search.Txt != onlyName) continue;
    TSearchMask mask;
    // A search whose record cannot be loaded into a mask is left out and costs nothing.
    if (LoadSearchFromRecord(searches, search.Id, mask, QLocale())) masks.append({search, mask});
  }
  return masks;
}

QList<int> WatchedRequestsPerRun(TDatabase& db, TSearchApi api) {
  QList<int> requests;
  try {
    for (const auto& [search, mask] : WatchedMasks(db)) requests.append(WatchRequestsPerRun(mask, WatchKeywordsLength(api)));
  } catch (const TDatabaseError&) {
    // A read failure gives an empty list, never a partial one.
    return {};
  }
  return requests;
}

TWatchBudget WatchedSearchesBudget(TDatabase& db, int intervalMinutes, TSearchApi api,
                                   const QList<std::pair<TWatchedSearch, TSearchMask>>& adding) {
  QList<int> requests;
  QStringList counted;
  // `adding` comes first, so its entry is counted and the stored copy with the same Id is skipped.
  // For example, adding {A} with stored {A, B} counts A and B once each. An entry with an empty Id
  // is never deduplicated.
  for (const auto& [search, mask] : adding + WatchedMasks(db)) {
    if (!search.Id.isEmpty() && counted.contains(search.Id)) continue;
    counted.append(search.Id);
    // Browse also splits an OR text longer than its q into several requests.
    requests.append(api == TSearchApi::Browse
                        ? static_cast<int>(std::max<qsizetype>(1, BrowseKeywordsOf(mask).Queries.size()))
                        : WatchRequestsPerRun(mask, WatchKeywordsLength(api)));
  }
  return WatchBudget(requests, intervalMinutes);
}

QString WatchRefusal(TLiveQuery& qrySearches, const QString& iniFileName) {
  const TWatchedSearch search{qrySearches.Value(QStringLiteral("Id")).toString(),
                              qrySearches.Value(QStringLiteral("Txt")).toString()};
  TSearchMask mask;
  // A row whose mask cannot be loaded gives no refusal.
  if (!LoadSearchFromRecord(qrySearches, search.Id, mask)) return {};
  const TkivIniFile ini(iniFileName);
  return WatchedSearchesBudget(qrySearches.Database(), ReadWatchOptions(ini).IntervalMinutes, ReadSearchApi(ini),
                               {{search, mask}})
      .Refusal;
}

QString SetCurrentSearchWatched(TLiveQuery& qrySearches, bool watched, const QString& iniFileName) {
  const QString field = QStringLiteral("Watch");
  // An unchanged value returns at once, with no budget check and no write.
  if (qrySearches.Value(field).toBool() == watched) return {};
  if (watched) {
    if (QString refusal = WatchRefusal(qrySearches, iniFileName); !refusal.isEmpty()) return refusal;
  }
  try {
    qrySearches.Edit();
    qrySearches.SetValue(field, watched);
    qrySearches.Post();
  } catch (const TDatabaseError&) {
    // Cancel drops the pending edit so the row keeps its old value; the error then goes on to the
    // caller.
    qrySearches.Cancel();
    throw;
  }
  return {};
}
