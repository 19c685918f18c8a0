/*
 * Tests the rebuild of the Searches table when its stored major version is below the current one.
 * ReorgDB warns through the presenter, keeps the old table under the next free Searches_Old_N
 * name, creates the current table and copies every row by column name, ignoring case. Columns the
 * new table lacks are dropped; new columns stay null. Tests call ReorgDB on a bare TDatabase or go
 * through TDMDB::StartDatabase, which also creates the agent's tables and reports a failed
 * rebuild. A copy that fails midway must leave the old table with every row, and the busy cursor
 * must be gone afterwards either way.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <memory>

#include "../search/qstring_printer.h"
#include "data/busy_cursor.h"
#include "data/database.h"
#include "data/dm_database.h"
#include "data/live_query.h"
#include "data/searches_table.h"
#include "database_support.h"

namespace {

// An older structure: some columns written in other case, one that the new table lacks, and
// no "Datum", "PayPal" and so on.
const char* kVersion3 =
    "CREATE TABLE Searches (\n"
    "  ID CHAR(38),\n"
    "  txt CHAR(50),\n"
    "  SEARCHTEXT CHAR(350),\n"
    "  PriceMin FLOAT,\n"
    "  PostalCode INTEGER,\n"
    "  Tippfehler BOOLEAN,\n"
    "  Remark CHAR(20),\n"
    "UNIQUE PRIMARY KEY (ID) COMPRESS FULL\n"
    "USER MAJOR VERSION 3\n"
    "USER MINOR VERSION 2\n"
    ");";

// The table as the program wrote it before saved searches could be watched.
const char* kVersion4 =
    "CREATE TABLE Searches (\n"
    "  Id CHAR(38),\n"
    "  Txt CHAR(50),\n"
    "  SearchText CHAR(350),\n"
    "  \"Description\" BOOLEAN,\n"
    "  Tippfehler BOOLEAN,\n"
    "  Seller CHAR(255),\n"
    "  ExcludeSeller CHAR(255),\n"
    "  SellerType INTEGER,\n"
    "  TopRatedSeller BOOLEAN,\n"
    "  FeedbackScoreMin INTEGER,\n"
    "  PriceMin FLOAT,\n"
    "  PriceMax FLOAT,\n"
    "  CategoryId INTEGER,\n"
    "  CategoryText CHAR(50),\n"
    "  ItemType INTEGER,\n"
    "  ItemCondition INTEGER,\n"
    "  BidRange INTEGER,\n"
    "  EndDate INTEGER,\n"
    "  EndTimeFrom TIMESTAMP,\n"
    "  EndTimeTo TIMESTAMP,\n"
    "  MinQuantity INTEGER,\n"
    "  MaxQuantity INTEGER,\n"
    "  Plattform INTEGER,\n"
    "  PostalCode INTEGER,\n"
    "  MaxDistance INTEGER,\n"
    "  LocatedIn BOOLEAN,\n"
    "  AvailableIn BOOLEAN,\n"
    "  Country INTEGER,\n"
    "  LocalPickUpOnly BOOLEAN,\n"
    "  FreeShipping BOOLEAN,\n"
    "  PayPal BOOLEAN,\n"
    "  BestOfferOnly BOOLEAN,\n"
    "  Datum TIMESTAMP,\n"
    "UNIQUE PRIMARY KEY (Id) COMPRESS FULL\n"
    "USER MAJOR VERSION 4\n"
    "USER MINOR VERSION 0\n"
    ");";

// Has no primary key, so rows with the same ID can be inserted; FillWithDuplicateIds relies on
// this to make the copy fail.
const char* kVersion3WithoutKey =
    "CREATE TABLE Searches (\n"
    "  ID CHAR(38),\n"
    "  txt CHAR(50)\n"
    "USER MAJOR VERSION 3\n"
    ");";

// Each test gets a fresh data folder with a database file opened in it and creates its tables
// itself.
class Rebuild : public ::testing::Test {
 protected:
  void SetUp() override { db.Open(folder.Path() + "Virelo.db"); }

  // Inserts a row in the version-3 layout. SEARCHTEXT is derived from txt, so "Erste" gives "Suche
  // Erste"; every row gets Tippfehler 1 and Remark 'alt'.
  void AddOldRow(const QString& id, const QString& txt, const QVariant& price, const QVariant& postalCode) {
    db.Exec("INSERT INTO Searches (ID, txt, SEARCHTEXT, PriceMin, PostalCode, Tippfehler, Remark) "
            "VALUES (?, ?, ?, ?, ?, 1, 'alt')",
            {id, txt, "Suche " + txt, price, postalCode});
  }

  // Returns a query already opened over all rows of the table; the caller owns it.
  std::unique_ptr<TLiveQuery> Opened(const QString& table) {
    auto query = std::make_unique<TLiveQuery>(db);
    query->SQL = "SELECT * FROM " + table;
    query->Open();
    return query;
  }

  TDataFolder folder;
  TDatabase db;
  TRecordingPresenter presenter;
};

// Three rows, one with a null price and postal code, all reach the version-5 table with 34
// columns. Remark is dropped, columns that version 3 lacked are null, and the version-3 table
// survives as Searches_Old_1.
TEST_F(Rebuild, CopiesEveryRowOfAVersionThreeTableIntoTheCurrentVersion) {
  db.ExecuteCreate(kVersion3);
  AddOldRow("{1}", "Erste", 12.5, 1067);
  AddOldRow("{2}", "Zweite", QVariant(), QVariant());
  AddOldRow("{3}", "Dritte", 99.0, 80331);

  EXPECT_TRUE(ReorgDB(db, presenter));

  ASSERT_EQ(presenter.Messages.size(), 1);
  const TTaskMessage& warning = presenter.Messages.first();
  EXPECT_EQ(warning.Kind, TTaskKind::Warning);
  EXPECT_EQ(warning.Headline, "Datenbankaktualisierung notwendig");
  EXPECT_EQ(warning.Text,
            "Die Struktur der Datenbanktabelle »Searches« hat sich\n"
            "geändert. Die alte Tabelle wird nun in\n"
            "»Searches_Old_1« umbenannt und der Inhalt in eine\n"
            "neu erstellte Tabelle der neuen Datenbankstruktur\n"
            "übertragen!\n\n"
            "Dieser Vorgang kann einige Zeit dauern und darf\n"
            "nicht unterbrochen werden!");
  EXPECT_EQ(db.UserMajorVersion("Searches"), 5);
  EXPECT_EQ(db.UserMajorVersion("Searches_Old_1"), 3);

  auto searches = Opened("Searches");
  ASSERT_EQ(searches->RecordCount(), 3);
  EXPECT_EQ(searches->Fields().size(), 34);
  EXPECT_FALSE(searches->HasField("Remark"));
  ASSERT_TRUE(searches->Locate("Id", "{1}"));
  EXPECT_EQ(searches->Value("Txt").toString(), "Erste");
  EXPECT_EQ(searches->Value("SearchText").toString(), "Suche Erste");
  EXPECT_EQ(searches->Value("PriceMin"), QVariant(12.5));
  EXPECT_EQ(searches->Value("PostalCode"), QVariant(1067));
  EXPECT_EQ(searches->Value("Tippfehler"), QVariant(true));
  for (const char* absent : {"Datum", "PayPal", "CategoryText", "PriceMax", "Plattform"})
    EXPECT_FALSE(searches->Value(absent).isValid()) << absent;
  ASSERT_TRUE(searches->Locate("Id", "{2}"));
  EXPECT_FALSE(searches->Value("PriceMin").isValid());  // a null stays null

  EXPECT_EQ(Opened("Searches_Old_1")->RecordCount(), 3);  // the backup stays
}

// A version-4 file at start-up: every saved search and every column stays, none is watched,
// and the agent's tables are there.
TEST_F(Rebuild, KeepsEverySavedSearchOfAVersionFourFile) {
  db.ExecuteCreate(kVersion4);
  // Timestamps are stored as ISO text; the checks below read them back as QDateTime with the same
  // values.
  db.Exec("INSERT INTO Searches (Id, Txt, SearchText, Tippfehler, PriceMax, Plattform, EndTimeTo, Datum) "
          "VALUES ('{1}', 'Kinderwagen', 'kinderwagen', 1, 250.0, 3, '2030-01-02T03:04:05.000', '2026-12-01T10:00:00.000')");
  db.Exec("INSERT INTO Searches (Id, Txt, SearchText, Seller) VALUES ('{2}', 'Autoradio', 'autoradio -defekt', 'a;b')");
  // Closed so that TDMDB can open the same file as it does at start-up.
  db.Close();

  TDMDB dm(presenter);
  dm.StartDatabase(folder.Path());
  ASSERT_EQ(presenter.Messages.size(), 1);
  EXPECT_TRUE(presenter.Messages.first().Text.contains("»Searches_Old_1«"));
  EXPECT_EQ(dm.Database.UserMajorVersion("Searches"), 5);
  EXPECT_TRUE(dm.Database.TableExists("SeenListings"));
  EXPECT_TRUE(dm.Database.TableExists("WatchStates"));

  TLiveQuery& searches = dm.QrySearches;
  ASSERT_EQ(searches.RecordCount(), 2);
  ASSERT_TRUE(searches.Locate("Id", "{1}"));
  EXPECT_EQ(searches.Value("Txt").toString(), "Kinderwagen");
  EXPECT_EQ(searches.Value("SearchText").toString(), "kinderwagen");
  EXPECT_EQ(searches.Value("Tippfehler"), QVariant(true));
  EXPECT_EQ(searches.Value("PriceMax"), QVariant(250.0));
  EXPECT_EQ(searches.Value("Plattform"), QVariant(3));
  EXPECT_EQ(searches.Value("EndTimeTo").toDateTime(), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
  EXPECT_EQ(searches.Value("Datum").toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
  // Watch is new in version 5; toBool reads null as false, so this passes whether the copy left it
  // null or wrote false.
  EXPECT_FALSE(searches.Value("Watch").toBool());
  ASSERT_TRUE(searches.Locate("Id", "{2}"));
  EXPECT_EQ(searches.Value("SearchText").toString(), "autoradio -defekt");
  EXPECT_EQ(searches.Value("Seller").toString(), "a;b");

  searches.Append();  // a new saved search is not watched until the user says so
  // Unlike a copied row, a new row must hold an explicit false, not null.
  EXPECT_EQ(searches.Value("Watch"), QVariant(false));
  searches.Cancel();
}

// Searches_Old_1 is already taken, so the backup becomes Searches_Old_2, and the warning names
// that table.
TEST_F(Rebuild, TakesTheNextFreeBackupName) {
  db.ExecuteCreate(QString(kVersion3).replace("TABLE Searches", "TABLE Searches_Old_1"));
  db.ExecuteCreate(kVersion3);
  AddOldRow("{1}", "Erste", 1.0, 1);
  EXPECT_EQ(FreeBackupName(db, "Searches"), "Searches_Old_2");
  EXPECT_TRUE(ReorgDB(db, presenter));
  ASSERT_EQ(presenter.Messages.size(), 1);
  EXPECT_TRUE(presenter.Messages.first().Text.contains("»Searches_Old_2«"));
  EXPECT_TRUE(db.TableExists("Searches_Old_2"));
  EXPECT_EQ(Opened("Searches")->RecordCount(), 1);
}

struct VersionCase {
  const char* name;
  int stored;
};

class NoRebuild : public Rebuild, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(NoRebuild, ForTheSameOrAHigherVersion) {
  // Changes only the version number in the current create statement, so every column matches. For
  // stored versions 5 and 6 ReorgDB returns false and touches nothing.
  db.ExecuteCreate(QString(QryCreateSearches()).replace("USER MAJOR VERSION 5", QStringLiteral("USER MAJOR VERSION %1").arg(GetParam().stored)));
  EXPECT_FALSE(ReorgDB(db, presenter));
  EXPECT_TRUE(presenter.Messages.isEmpty());
  EXPECT_EQ(db.UserMajorVersion("Searches"), GetParam().stored);
  EXPECT_FALSE(db.TableExists("Searches_Old_1"));
}

INSTANTIATE_TEST_SUITE_P(Versions, NoRebuild, ::testing::Values(VersionCase{"Five", 5}, VersionCase{"Six", 6}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// Two rows with the same Id in a table without key: the copy fails on the second one.
void FillWithDuplicateIds(TDatabase& db) {
  db.ExecuteCreate(kVersion3WithoutKey);
  for (const char* txt : {"Erste", "Zweite", "Dritte"}) db.Exec("INSERT INTO Searches (ID, txt) VALUES ('{1}', ?)", {txt});
}

// The warning is shown, then the copy throws TDatabaseError. The table keeps version 3, no backup
// name is used, and all three rows remain in order, so row index 2 still reads "Dritte".
TEST_F(Rebuild, ThatFailsMidwayLeavesTheOldTableWithEveryRow) {
  FillWithDuplicateIds(db);
  EXPECT_THROW(ReorgDB(db, presenter), TDatabaseError);
  EXPECT_EQ(presenter.Messages.size(), 1);  // the warning came first
  EXPECT_EQ(db.UserMajorVersion("Searches"), 3);
  EXPECT_FALSE(db.TableExists("Searches_Old_1"));
  auto old = Opened("Searches");
  ASSERT_EQ(old->RecordCount(), 3);
  EXPECT_EQ(old->Value(2, old->FieldIndex("txt")).toString(), "Dritte");
}

// At start-up the exception is caught. An error message follows the warning, and the three old
// rows stay readable through QrySearches.
TEST_F(Rebuild, ThatFailsAtStartUpIsReportedAndTheOldSearchesStayUsable) {
  FillWithDuplicateIds(db);
  db.Close();
  TDMDB dm(presenter);
  dm.StartDatabase(folder.Path());
  ASSERT_EQ(presenter.Messages.size(), 2);
  EXPECT_EQ(presenter.Messages[1].Kind, TTaskKind::Error);
  EXPECT_EQ(presenter.Messages[1].Headline, "Die Datenbankaktualisierung ist fehlgeschlagen");
  EXPECT_TRUE(presenter.Messages[1].Text.endsWith("Die Tabelle »Searches« ist unverändert erhalten."));
  EXPECT_EQ(dm.QrySearches.RecordCount(), 3);
}

// The hourglass needs a GUI application; this test makes its own.
TEST_F(Rebuild, RestoresTheCursorAlsoWhenItFails) {
  // A process can own only one QGuiApplication; if another test has already made one, this test is
  // skipped.
  if (QCoreApplication::instance()) GTEST_SKIP() << "needs to own the application";
  int argc = 1;
  char name[] = "data_tests";
  char* argv[] = {name, nullptr};
  // The offscreen platform lets the application start without a display; a platform set in the
  // environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  {
    // TBusyCursor shows the wait cursor while it lives and removes it when destroyed.
    TBusyCursor busy;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  FillWithDuplicateIds(db);
  // No override cursor may remain even when ReorgDB throws.
  EXPECT_THROW(ReorgDB(db, presenter), TDatabaseError);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Keeping a single row removes the duplicate, so the second rebuild succeeds and must also leave
  // no cursor behind.
  db.Exec("DELETE FROM Searches WHERE txt <> 'Erste'");
  EXPECT_TRUE(ReorgDB(db, presenter));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
