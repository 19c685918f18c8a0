/*
 * Tests the text shown for a search's watch status and the per-search summary read from the watch
 * store, using a fresh database in a temporary folder. The first test drives WatchStateText
 * through a table of cases. The second fills a store with state and seen listings, then checks
 * what ReadWatchList reports for each requested search.
 */
#include "data/watch_list.h"

#include <gtest/gtest.h>

#include "../search/qstring_printer.h"
#include "data/database.h"
#include "data/searches_table.h"
#include "database_support.h"

namespace {

const QDateTime kRun(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);
const QString kFailure = QStringLiteral("eBay meldet: Die Anzahl der erlaubten Abrufe für heute ist erreicht.");

// One row of the table: the inputs to WatchStateText and the text it must return, with Name
// printed when a row fails.
struct TStateTextCase {
  const char* Name;
  bool Watched;
  TWatchState State;
  bool Keys;
  QString Expected;
};

TEST(WatchStateText, SaysWhatTheLastRunLeft) {
  // The rows show that an unwatched search gives an empty text whatever its state, and that
  // missing keys override even a good last run.
  const TStateTextCase cases[] = {
      {"never run", true, {}, true, QStringLiteral("Noch nicht gelaufen")},
      {"ran well", true, {kRun, QStringLiteral("OK"), true}, true, QStringLiteral("OK")},
      {"failed", true, {kRun, kFailure, false}, true, kFailure},
      {"no keys, before the first run", true, {}, false, QStringLiteral("Zugang fehlt")},
      {"no keys now, after a good run", true, {kRun, QStringLiteral("OK"), true}, false, QStringLiteral("Zugang fehlt")},
      {"not watched, never run", false, {}, true, QString()},
      {"no longer watched, failed once", false, {kRun, kFailure, true}, true, QString()},
      {"not watched, no keys", false, {}, false, QString()},
  };
  for (const TStateTextCase& c : cases) EXPECT_EQ(WatchStateText(c.Watched, c.State, c.Keys), c.Expected) << c.Name;
}

TEST(WatchList, ReadsStateAndUnlookedListingsPerSearch) {
  TDataFolder folder;
  TDatabase db;
  db.Open(folder.Path() + "Virelo.db");
  CheckAndCreateTables(db);
  CheckAndCreateWatchTables(db);
  TWatchStore store(db);
  store.SetState("{A}", {kRun, kFailure, true});
  for (const char* item : {"1", "2", "3"}) {
    TSeenListing listing;
    listing.SearchId = "{A}";
    listing.ItemId = item;
    listing.FirstSeen = kRun;
    store.RecordSeen(listing);
  }
  store.MarkLooked("{A}", "2");

  // {B} has no stored state or listings, yet it still gets an entry. {A} counts three recorded
  // items minus the one marked looked, giving two.
  const QHash<QString, TWatchListEntry> entries = ReadWatchList(store, {"{A}", "{B}"});
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries["{A}"].State.LastRun, kRun);
  EXPECT_EQ(entries["{A}"].State.State, kFailure);
  EXPECT_EQ(entries["{A}"].Unlooked, 2);
  EXPECT_FALSE(entries["{B}"].State.LastRun.isValid());  // not run yet
  EXPECT_EQ(entries["{B}"].Unlooked, 0);
}

}  // namespace
