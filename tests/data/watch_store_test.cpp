#include "data/watch_store.h"

#include <gtest/gtest.h>


#include "../search/qstring_printer.h"
#include "data/database.h"
#include "data/searches_table.h"
#include "database_support.h"

namespace {

QDateTime UtcAt(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }

TSeenListing SeenListingFor(const QString& search, const QString& item, const QDateTime& firstSeen, const QDateTime& end = {}) {
  TSeenListing l;
  l.SearchId = search;
  l.ItemId = item;
  l.FirstSeen = firstSeen;
  l.Title = "Angebot " + item;
  l.Price = 12.5;
  l.Currency = "EUR";
  l.EndTime = end;
  l.Address = "https://www.ebay.de/itm/" + item;
  return l;
}

class WatchStore : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Open(folder.Path() + "Virelo.db");
    CheckAndCreateTables(db);
    CheckAndCreateWatchTables(db);
  }

  void AddSearch(const QString& id, const QString& txt, bool watched) {
    db.Exec("INSERT INTO Searches (Id, Txt, Watch) VALUES (?, ?, ?)", {id, txt, watched ? 1 : 0});
  }

  TDataFolder folder;
  TDatabase db;
  TWatchStore store{db};
  const QDateTime now = UtcAt(2026, 6, 30, 12, 0);
};

TEST_F(WatchStore, KeepsAListingOncePerSearchWithEveryField) {
  EXPECT_FALSE(store.IsSeen("{A}", "111"));
  EXPECT_TRUE(store.RecordSeen(SeenListingFor("{A}", "111", now, UtcAt(2026, 7, 3, 18, 30))));
  EXPECT_TRUE(store.IsSeen("{A}", "111"));
  EXPECT_FALSE(store.IsSeen("{B}", "111"));
  EXPECT_FALSE(store.RecordSeen(SeenListingFor("{A}", "111", now.addSecs(60))));
  EXPECT_TRUE(store.RecordSeen(SeenListingFor("{B}", "111", now)));  // another search meets it anew

  const QList<TSeenListing> rows = store.Unlooked("{A}");
  ASSERT_EQ(rows.size(), 1);
  const TSeenListing& row = rows.first();
  EXPECT_EQ(row.ItemId, "111");
  EXPECT_EQ(row.FirstSeen, now);  // the first sighting stays
  EXPECT_EQ(row.Title, "Angebot 111");
  EXPECT_EQ(row.Price, 12.5);
  EXPECT_EQ(row.Currency, "EUR");
  EXPECT_EQ(row.EndTime, UtcAt(2026, 7, 3, 18, 30));
  EXPECT_EQ(row.Address, "https://www.ebay.de/itm/111");
  EXPECT_FALSE(row.Looked);
}

// A page is written in one transaction: each listing says whether this call created it (a
// listing met twice on one page once), and a write that fails records none of the page, so that
// none is reported now and every one is new to the next run.
TEST_F(WatchStore, APageIsRecordedWholeOrNotAtAll) {
  ASSERT_TRUE(store.RecordSeen(SeenListingFor("{A}", "known", now)));
  EXPECT_EQ(store.RecordSeenAll({SeenListingFor("{A}", "new", now), SeenListingFor("{A}", "known", now),
                                 SeenListingFor("{A}", "new", now), SeenListingFor("{B}", "known", now)}),
            QList<bool>({true, false, false, true}));
  EXPECT_TRUE(store.RecordSeenAll({}).isEmpty());

  db.Exec("PRAGMA max_page_count = 1");  // nothing more fits into the file
  QList<TSeenListing> page;
  for (int i = 0; i < 200; ++i) page.append(SeenListingFor("{C}", QString::number(1000 + i), now));
  EXPECT_THROW(store.RecordSeenAll(page), TDatabaseError);
  db.Exec("PRAGMA max_page_count = 1073741823");
  EXPECT_FALSE(store.IsSeen("{C}", "1000"));
  EXPECT_EQ(store.RecordSeenAll({page.first()}), QList<bool>({true}));
}

// The window and virelo-cli watch share the file: each has its own connection.
TEST_F(WatchStore, OnlyTheConnectionWhoseInsertCreatedTheRowReportsIt) {
  TDatabase other;
  other.Open(folder.Path() + "Virelo.db");
  TWatchStore otherStore(other);
  EXPECT_FALSE(otherStore.IsSeen("{A}", "222"));
  EXPECT_FALSE(store.IsSeen("{A}", "222"));
  // Both checked before either wrote: only one insert wins.
  const bool first = store.RecordSeen(SeenListingFor("{A}", "222", now));
  const bool second = otherStore.RecordSeen(SeenListingFor("{A}", "222", now));
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(otherStore.IsSeen("{A}", "222"));
}

TEST_F(WatchStore, PrunesListingsThirtyDaysAfterTheirEndAndKeepsRunningOnes) {
  store.RecordSeen(SeenListingFor("{A}", "ended-31-days", now, now.addDays(-31)));
  store.RecordSeen(SeenListingFor("{A}", "ended-just-over-30-days", now, UtcAt(2026, 5, 31, 11, 59)));
  store.RecordSeen(SeenListingFor("{A}", "ended-just-under-30-days", now, UtcAt(2026, 5, 31, 12, 1)));
  store.RecordSeen(SeenListingFor("{A}", "ended-yesterday", now, now.addDays(-1)));
  store.RecordSeen(SeenListingFor("{A}", "still-running", now, now.addDays(5)));
  store.RecordSeen(SeenListingFor("{A}", "no-end-time", now));
  EXPECT_EQ(store.Prune(now), 2);
  for (const char* kept : {"ended-just-under-30-days", "ended-yesterday", "still-running", "no-end-time"})
    EXPECT_TRUE(store.IsSeen("{A}", kept)) << kept;
  EXPECT_FALSE(store.IsSeen("{A}", "ended-31-days"));
  // A still-running listing met again is not new.
  EXPECT_FALSE(store.RecordSeen(SeenListingFor("{A}", "still-running", now.addDays(1), now.addDays(5))));
}

TEST_F(WatchStore, ListsTheListingsNotLookedAtNewestFirstAndForgetsThoseLookedAt) {
  store.RecordSeen(SeenListingFor("{A}", "1", now.addSecs(-120)));
  store.RecordSeen(SeenListingFor("{B}", "2", now));
  store.RecordSeen(SeenListingFor("{A}", "3", now.addSecs(-60)));
  TSeenListing recorded = SeenListingFor("{A}", "4", now.addSecs(30));
  recorded.Looked = true;  // recorded by a first run: never shown as new
  store.RecordSeen(recorded);

  QStringList order;
  for (const TSeenListing& l : store.Unlooked()) order.append(l.ItemId);
  EXPECT_EQ(order, QStringList({"2", "3", "1"}));
  EXPECT_EQ(store.UnlookedCount(), 3);
  EXPECT_EQ(store.UnlookedCount("{A}"), 2);

  store.MarkLooked("{A}", "3");
  EXPECT_EQ(store.UnlookedCount("{A}"), 1);
  EXPECT_EQ(store.Unlooked("{A}").first().ItemId, "1");
}

TEST_F(WatchStore, KeepsEachSearchsRunState) {
  EXPECT_FALSE(store.State("{A}").Recorded);
  EXPECT_FALSE(store.State("{A}").LastRun.isValid());
  store.SetState("{A}", {now, "OK", true});
  store.SetState("{B}", {now, "Zeitüberschreitung", false});
  store.SetState("{A}", {now.addSecs(900), "Netzwerkfehler", true});
  const TWatchState a = store.State("{A}");
  EXPECT_EQ(a.LastRun, now.addSecs(900));
  EXPECT_EQ(a.State, "Netzwerkfehler");
  EXPECT_TRUE(a.Recorded);
  EXPECT_EQ(store.State("{B}").State, "Zeitüberschreitung");
}

TEST_F(WatchStore, MarksSavedSearchesAsWatchedAndFindsThemByName) {
  AddSearch("{1}", "Kinderwagen", false);
  AddSearch("{2}", "autoradio", true);
  AddSearch("{3}", "Kinderwagen", false);
  EXPECT_TRUE(store.SetWatched("{1}", true));
  EXPECT_FALSE(store.SetWatched("{missing}", true));
  QStringList names;
  for (const TWatchedSearch& s : store.WatchedSearches()) names.append(s.Txt + s.Id);
  EXPECT_EQ(names, QStringList({"autoradio{2}", "Kinderwagen{1}"}));
  EXPECT_EQ(store.IdsNamed("Kinderwagen"), QStringList({"{1}", "{3}"}));
  EXPECT_TRUE(store.SetWatched("{2}", false));
  EXPECT_EQ(store.WatchedSearches().size(), 1);
}

}  // namespace
