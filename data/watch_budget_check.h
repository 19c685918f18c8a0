// The call budget of the watched searches as the database holds them: every watched saved search
// costs one call per request and run (a typo search one per keyword expression its variants
// need), checked wherever a search becomes watched (the saved-search dialog, the window's
// command, virelo-cli watch add).
#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "data/watch_store.h"
#include "search/search_mask.h"
#include "search/watch_budget.h"
#include "shell/info_options.h"

class TDatabase;

// The headline above a refusal.
inline const QString kWatchRefusalHeadline = QStringLiteral("Zu viele Abrufe am Tag");
class TLiveQuery;

// The longest keyword expression one request of `api` carries; a typo search whose variants are
// longer is sent in several requests.
qsizetype WatchKeywordsLength(TSearchApi api);

// The masks of the watched searches (or of those named `onlyName`), read from Searches.
QList<std::pair<TWatchedSearch, TSearchMask>> WatchedMasks(TDatabase& db, const QString& onlyName = QString());

// The requests each watched search sends per run with `api`, for the settings dialog; none when
// the database cannot be read.
QList<int> WatchedRequestsPerRun(TDatabase& db, TSearchApi api);

// The budget of the watched searches at `intervalMinutes`, with `adding` watched as well (a search
// about to become watched; one already watched is not counted twice).
TWatchBudget WatchedSearchesBudget(TDatabase& db, int intervalMinutes, TSearchApi api,
                                   const QList<std::pair<TWatchedSearch, TSearchMask>>& adding = {});

// The refusal when the saved search at the current row of `qrySearches` would pass the budget
// once watched, at the interval and service of the settings file; empty when it may be watched.
QString WatchRefusal(TLiveQuery& qrySearches, const QString& iniFileName);

// Marks the saved search at the current row of `qrySearches` watched or no longer watched (the
// row is written at once). A search that would pass the budget stays unwatched: the answer is the
// refusal then, else empty. Throws TDatabaseError; a failed write leaves the row as it was.
QString SetCurrentSearchWatched(TLiveQuery& qrySearches, bool watched, const QString& iniFileName);
