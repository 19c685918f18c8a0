// The saved-search database: one mask saved as a new row and loaded back, and the start-up work
// on a database with 1,000 saved searches (open the file, check the table's version, read
// QrySearches).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "data/database.h"
#include "data/dm_database.h"
#include "data/live_query.h"
#include "data/search_record.h"
#include "data/searches_table.h"
#include "shell/project_globals.h"
#include "shell/task_message.h"

namespace {

// A presenter that shows nothing and answers every question with no, so that StartDatabase and
// ReorgDB run without a window and decline any question they ask.
class TSilentPresenter : public TTaskPresenter {
 public:
  void Show(const TTaskMessage&) override {}
  bool Ask(const TTaskMessage&) override { return false; }
};

// Fills many fields of the mask so that saving and loading work through them; n changes only the
// search text, which makes the 1,000 rows of BM_OpenDatabase1000 differ.
TSearchMask FilledMask(int n) {
  TSearchMask mask;
  mask.SearchText = QStringLiteral("(laptop,notebook) -defekt %1").arg(n);
  mask.IncludeDescription = true;
  mask.CategoryId = 175672;
  mask.CategoryText = QStringLiteral("Notebooks & Netbooks");
  mask.PriceMin = QStringLiteral("12,5");
  mask.PriceMax = QStringLiteral("450");
  mask.Seller = QStringLiteral("haendler_eins;haendler_zwei");
  mask.ItemType = 2;
  mask.ItemCondition = 1;
  mask.PostalCode = QStringLiteral("01067");
  mask.MaxDistance = QStringLiteral("50");
  mask.MinQuantity = QStringLiteral("1");
  mask.LocatedIn = true;
  return mask;
}

void BM_SaveLoadSearch(benchmark::State& state) {
  QTemporaryDir dir;
  // Points the settings file into the temporary folder before the data module is created and
  // started.
  SetIniFileName(dir.path() + QStringLiteral("/Virelo.ini"));
  TSilentPresenter presenter;
  TDMDB dm(presenter);
  dm.StartDatabase();
  // The same German locale goes to the save and to the load, matching the decimal comma in the
  // price text "12,5".
  const QLocale german(QLocale::German, QLocale::Germany);
  const TSearchMask mask = FilledMask(1);
  TSearchMask loaded;
  for (auto _ : state) {
    // An empty returned text means the save succeeded; any text is taken as a failure.
    if (!SaveSearchToRecord(dm.QrySearches, mask, false, QStringLiteral("Laptops"), german).isEmpty())
      state.SkipWithError("save failed");
    // Reads the Id of the row just saved from the query's current record and loads that row back
    // by it.
    const QString id = dm.QrySearches.Value(QStringLiteral("Id")).toString();
    if (!LoadSearchFromRecord(dm.QrySearches, id, loaded, german)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
    state.PauseTiming();
    dm.QrySearches.Delete();  // keeps the table at its size
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveLoadSearch)->Unit(benchmark::kMicrosecond);

// Writes a file with 1,000 saved searches once, outside the timing; each iteration then opens it
// afresh, as at start-up, and checks that all rows are there.
void BM_OpenDatabase1000(benchmark::State& state) {
  QTemporaryDir dir;
  const QString fileName = dir.path() + QStringLiteral("/Virelo.db");
  TSilentPresenter presenter;
  {
    TDatabase db;
    db.Open(fileName);
    CheckAndCreateTables(db);
    TLiveQuery searches(db);
    searches.SQL = QStringLiteral("SELECT * FROM Searches");
    // Each new row gets a fresh GUID as its Id through the query's new-record handler.
    searches.OnNewRecord = [](TLiveQuery& q) { q.SetValue(QStringLiteral("Id"), CreateGuidString()); };
    searches.Open();
    // One transaction around the 1,000 inserts, so the setup commits once instead of once per row.
    db.BeginTransaction();
    for (int n = 0; n < 1000; ++n)
      SaveSearchToRecord(searches, FilledMask(n), false, QStringLiteral("Suche %1").arg(n));
    db.Commit();
  }
  for (auto _ : state) {
    TDatabase db;
    db.Open(fileName);
    CheckAndCreateTables(db);
    ReorgDB(db, presenter);
    TLiveQuery searches(db);
    searches.SQL = QStringLiteral("SELECT * FROM Searches");
    searches.Open();
    if (searches.RecordCount() != 1000) state.SkipWithError("rows missing");
  }
}
BENCHMARK(BM_OpenDatabase1000)->Unit(benchmark::kMillisecond);

}  // namespace
