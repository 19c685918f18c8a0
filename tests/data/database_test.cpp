/*
 * Tests TDatabase and TLiveQuery on an SQLite file in a temporary data folder. Covered are the
 * table metadata taken from user version numbers, character widths and type conversion of stored
 * values, and German errors for refused texts, duplicate keys and a full disk. Also covered are
 * the item model over a query, two connections on one file, a Searches table with columns this
 * program does not know, damaged files moved aside, and TDMDB's start-up. DatabaseLayer opens the
 * file, creates Notes and keeps a query open on it. Reread uses a second query, so assertions see
 * what reached the file.
 */
#include "data/database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include "../search/qstring_printer.h"
#include "data/dm_database.h"
#include "data/live_query.h"
#include "data/searches_table.h"
#include "database_support.h"

namespace {

// Txt CHAR(5) sets the width that TextWidth checks. The user versions 2 and 7 are what
// UserMajorVersion and UserMinorVersion read back.
const char* kSmallTable =
    "CREATE TABLE Notes (\n"
    "  Id CHAR(38),\n"
    "  Txt CHAR(5),\n"
    "  Amount INTEGER,\n"
    "  Price FLOAT,\n"
    "  Done BOOLEAN,\n"
    "  Stamp TIMESTAMP,\n"
    "UNIQUE PRIMARY KEY (Id) COMPRESS FULL\n"
    "USER MAJOR VERSION 2\n"
    "USER MINOR VERSION 7\n"
    ");";

class DatabaseLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Open(folder.Path() + "Virelo.db");
    db.ExecuteCreate(kSmallTable);
    qry.SQL = "SELECT * FROM Notes";
    qry.Open();
  }
  // The rows as a new query reads them from the file.
  QVariant Reread(const char* field, int row = 0) {
    TLiveQuery fresh(db);
    fresh.SQL = "SELECT * FROM Notes";
    fresh.Open();
    // Row numbers start at 0; after three appends, RecNo is 2.
    fresh.SetRecNo(row);
    return fresh.Value(field);
  }
  void AddNote(const QString& id, const QVariant& txt) {
    qry.Append();
    qry.SetValue("Id", id);
    qry.SetValue("Txt", txt);
    qry.Post();
  }

  // Members are built in declaration order, so folder (and its settings path) exists before db,
  // and db exists before qry, which is constructed from it.
  TDataFolder folder;
  TDatabase db;
  TLiveQuery qry{db};
};

TEST_F(DatabaseLayer, KnowsItsTablesAndTheirVersionsWithoutOpeningThem) {
  EXPECT_TRUE(db.TableExists("Notes"));
  // Table names are matched without regard to case.
  EXPECT_TRUE(db.TableExists("notes"));
  EXPECT_FALSE(db.TableExists("Searches"));
  EXPECT_EQ(db.UserMajorVersion("Notes"), 2);
  EXPECT_EQ(db.UserMinorVersion("Notes"), 7);
  // A table that does not exist reports version 0.
  EXPECT_EQ(db.UserMajorVersion("Searches"), 0);
}

TEST_F(DatabaseLayer, RenamingATableTakesItsVersionsAlong) {
  qry.Close();
  db.RenameTable("Notes", "Notes_Old_1");
  EXPECT_FALSE(db.TableExists("Notes"));
  EXPECT_TRUE(db.TableExists("Notes_Old_1"));
  EXPECT_EQ(db.UserMajorVersion("Notes_Old_1"), 2);
  // The old name now reports 0, so the versions moved with the table.
  EXPECT_EQ(db.UserMajorVersion("Notes"), 0);
}

// name becomes the test's case name, stored is the text written into Txt, and expected is what a
// fresh read returns.
struct WidthCase {
  const char* name;
  const char* stored;
  const char* expected;
};

class TextWidth : public DatabaseLayer, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(TextWidth, IsEnforcedInCharactersWhenStored) {
  AddNote("a", QString::fromUtf8(GetParam().stored));
  EXPECT_EQ(Reread("Txt").toString(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWidth,
    ::testing::Values(WidthCase{"Short", "abc", "abc"}, WidthCase{"Exact", "abcde", "abcde"},
                      WidthCase{"Long", "abcdefgh", "abcde"}, WidthCase{"Umlauts", "ÄÖÜäöüß", "ÄÖÜäö"},
                      WidthCase{"EmojiIsOneCharacter", "ab😀cdef", "ab😀cd"}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(DatabaseLayer, StoresTextsAsUtf8) {
  AddNote("a", "Ärger");
  QSqlQuery raw(db.Connection());
  // hex() returns the stored bytes, which are compared with the upper-case hex of the UTF-8
  // literal.
  ASSERT_TRUE(raw.exec("SELECT hex(Txt) FROM Notes"));
  ASSERT_TRUE(raw.next());
  EXPECT_EQ(raw.value(0).toString(), QString::fromLatin1(QByteArray("Ärger").toHex().toUpper()));
}

TEST_F(DatabaseLayer, KeepsTheKindOfEveryValueAndNulls) {
  qry.Append();
  qry.SetValue("Id", "a");
  qry.SetValue("Amount", 42);
  qry.SetValue("Price", 12.5);
  qry.SetValue("Done", true);
  // The milliseconds are set so the test shows that time precision survives the round trip.
  const QDateTime stamp(QDate(2026, 3, 1), QTime(13, 45, 10, 250));
  qry.SetValue("Stamp", stamp);
  qry.Post();
  EXPECT_EQ(Reread("Amount"), QVariant(42));
  EXPECT_EQ(Reread("Price"), QVariant(12.5));
  EXPECT_EQ(Reread("Done"), QVariant(true));
  EXPECT_EQ(Reread("Stamp").toDateTime(), stamp);
  // Txt was never set, so it reads back as an invalid QVariant, that is, NULL.
  EXPECT_FALSE(Reread("Txt").isValid());
}

struct ConversionCase {
  const char* name;
  const char* field;
  const char* text;
  const char* message;  // empty: accepted
};

class TextConversion : public DatabaseLayer, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(TextConversion, RefusesTextsThatAreNoNumber) {
  const ConversionCase& c = GetParam();
  qry.Append();
  try {
    // A refused text throws TDatabaseError already in SetValue. An accepted case must have an
    // empty expected message.
    qry.SetValue(c.field, QString::fromUtf8(c.text));
    EXPECT_STREQ(c.message, "") << "accepted";
  } catch (const TDatabaseError& error) {
    EXPECT_EQ(error.Message(), QString::fromUtf8(c.message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextConversion,
    ::testing::Values(ConversionCase{"WholeNumber", "Amount", "12", ""},
                      ConversionCase{"EmptyIsNull", "Amount", "", ""},
                      ConversionCase{"Letters", "Amount", "12a",
                                     "»12a« ist kein gültiger Ganzzahlwert für das Feld »Amount«."},
                      ConversionCase{"BeyondThirtyTwoBits", "Amount", "9999999999",
                                     "»9999999999« ist kein gültiger Ganzzahlwert für das Feld »Amount«."},
                      ConversionCase{"FloatText", "Price", "x",
                                     "»x« ist kein gültiger Gleitkommawert für das Feld »Price«."},
                      ConversionCase{"Timestamp", "Stamp", "gestern",
                                     "»gestern« ist kein gültiger Zeitstempel für das Feld »Stamp«."}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST_F(DatabaseLayer, EditsLocatesAndDeletesRows) {
  AddNote("a", "eins");
  AddNote("b", "zwei");
  AddNote("c", "drei");
  // The last row appended is the current one.
  EXPECT_EQ(qry.RecNo(), 2);
  // Field names are matched without regard to case ("id" finds Id).
  ASSERT_TRUE(qry.Locate("id", "b"));
  EXPECT_EQ(qry.RecNo(), 1);
  EXPECT_FALSE(qry.Locate("Id", "x"));
  // A failed Locate keeps the current row.
  EXPECT_EQ(qry.RecNo(), 1);
  qry.Edit();
  qry.SetValue("Txt", "ZWEI");
  qry.Post();
  EXPECT_EQ(Reread("Txt", 1).toString(), "ZWEI");
  qry.Delete();
  EXPECT_EQ(qry.RecordCount(), 2);
  EXPECT_EQ(qry.Value("Id").toString(), "c");  // the next row becomes the current one
  qry.Delete();
  qry.Delete();
  EXPECT_TRUE(qry.IsEmpty());
  // An empty query has no current row and reports -1.
  EXPECT_EQ(qry.RecNo(), -1);
  // A new query confirms that every deletion reached the file.
  TLiveQuery fresh(db);
  fresh.SQL = "SELECT * FROM Notes";
  fresh.Open();
  EXPECT_TRUE(fresh.IsEmpty());
}

TEST_F(DatabaseLayer, ACancelledNewRowIsNotStored) {
  qry.Append();
  qry.SetValue("Id", "a");
  qry.Cancel();
  EXPECT_TRUE(qry.IsEmpty());
  // Cancelling an appended row drops it and returns the query to Browse.
  EXPECT_EQ(qry.State(), TLiveQuery::TState::Browse);
}

// SQLite's English texts stay in the log; the user reads the German reason.
TEST_F(DatabaseLayer, ADuplicateKeyIsRefusedInGermanAndNothingIsAdded) {
  AddNote("a", "eins");
  qry.Append();
  qry.SetValue("Id", "a");
  try {
    qry.Post();
    ADD_FAILURE() << "a duplicate key was stored";
  } catch (const TDatabaseError& error) {
    EXPECT_EQ(error.Message(),
              "Datenbankfehler: Der Eintrag verstößt gegen eine Regel der Tabelle (etwa ein doppelter Schlüssel).");
  }
  // After the refused Post, Cancel discards the pending row, so only the first one remains.
  qry.Cancel();
  EXPECT_EQ(qry.RecordCount(), 1);
}

// A database that may not grow (SQLite's own limit on its pages) fails as a full disk does.
TEST_F(DatabaseLayer, AFullDiskIsNamedInGerman) {
  db.Exec("PRAGMA max_page_count = 1");  // below what the file has: nothing more fits
  try {
    // A 20000-character text needs new pages, which the page limit forbids.
    db.Exec("INSERT INTO Notes (Id, Txt) VALUES ('voll', ?)", {QString(20000, QChar('x'))});
    ADD_FAILURE() << "the database kept growing";
  } catch (const TDatabaseError& error) {
    EXPECT_EQ(error.Message(), "Datenbankfehler: Auf dem Datenträger ist nicht genug Platz frei.");
  }
}

TEST_F(DatabaseLayer, TheModelShowsTheRowsAndPostsEditsOfEditableFields) {
  AddNote("a", "eins");
  // The editable field is named in lower case and still matches Txt. Columns follow the table's
  // order, so Id is column 0 and Txt is column 1.
  qry.SetEditableFields({"txt"});
  ASSERT_EQ(qry.rowCount(), 1);
  EXPECT_EQ(qry.headerData(1, Qt::Horizontal).toString(), "Txt");
  EXPECT_EQ(qry.data(qry.index(0, 1)).toString(), "eins");
  EXPECT_FALSE(qry.flags(qry.index(0, 0)) & Qt::ItemIsEditable);
  // setData on the editable column posts at once, as the fresh read shows; the Id column refuses
  // the change.
  EXPECT_TRUE(qry.setData(qry.index(0, 1), "neu"));
  EXPECT_FALSE(qry.setData(qry.index(0, 0), "b"));
  EXPECT_EQ(Reread("Txt").toString(), "neu");
}

TEST_F(DatabaseLayer, RefusesTableNamesThatAreNoIdentifiers) {
  // A name with a semicolon and spaces throws before anything runs, so Notes still exists.
  EXPECT_THROW(db.RenameTable("Notes", "x; DROP TABLE Notes"), TDatabaseError);
  EXPECT_TRUE(db.TableExists("Notes"));
}

// -- Two copies of the program on one file -----------------------------------------------------------

// Copy A reads a, b, c; copy B then deletes c and adds d, which SQLite gives c's row number.
class TwoCopies : public DatabaseLayer {
 protected:
  // Copy A's query reads a, b and c. Copy B, a second connection, deletes c and inserts d, which
  // takes c's row number 3. An edit or delete that went by row number alone would therefore hit d.
  void SetUp() override {
    DatabaseLayer::SetUp();
    for (const char* id : {"a", "b", "c"}) AddNote(id, id);
    copyB.Open(folder.Path() + "Virelo.db");
    copyB.Exec("DELETE FROM Notes WHERE Id = 'c'");
    copyB.Exec("INSERT INTO Notes (Id, Txt) VALUES ('d', 'd')");
    QSqlQuery rowid(copyB.Connection());
    ASSERT_TRUE(rowid.exec("SELECT rowid FROM Notes WHERE Id = 'd'") && rowid.next());
    ASSERT_EQ(rowid.value(0).toInt(), 3);
  }
  QVariant TxtOf(const char* id) {
    QSqlQuery query(copyB.Connection());
    query.prepare("SELECT Txt FROM Notes WHERE Id = ?");
    query.addBindValue(QString(id));
    // Returns an invalid QVariant when no row has that id.
    return query.exec() && query.next() ? query.value(0) : QVariant();
  }
  TDatabase copyB;
};

TEST_F(TwoCopies, AnEditOfARowTheOtherDeletedFailsAndLeavesTheNewRowAlone) {
  ASSERT_TRUE(qry.Locate("Id", "c"));
  qry.Edit();
  qry.SetValue("Txt", "C neu");
  // c is gone from the file, so Post throws TRecordGoneError and d keeps its text.
  EXPECT_THROW(qry.Post(), TRecordGoneError);
  qry.Cancel();
  EXPECT_EQ(TxtOf("d").toString(), "d");
  ASSERT_TRUE(qry.Locate("Id", "b"));  // a row both copies still have is written as before
  qry.Edit();
  qry.SetValue("Txt", "B neu");
  qry.Post();
  EXPECT_EQ(TxtOf("b").toString(), "B neu");
}

TEST_F(TwoCopies, ADeleteOfARowTheOtherDeletedLeavesTheNewRowAlone) {
  ASSERT_TRUE(qry.Locate("Id", "c"));
  // Deleting c, which copy B already removed, shrinks copy A's view to two rows and leaves d
  // alone.
  qry.Delete();
  EXPECT_EQ(qry.RecordCount(), 2);
  EXPECT_EQ(TxtOf("d").toString(), "d");
}

TEST_F(TwoCopies, RefreshReadsTheOtherCopysRowsAndKeepsTheCurrentRow) {
  ASSERT_TRUE(qry.Locate("Id", "b"));
  // Refresh rereads the file, giving a, b and d, and keeps b as the current row.
  qry.Refresh();
  EXPECT_EQ(qry.RecordCount(), 3);
  EXPECT_EQ(qry.Value("Id").toString(), "b");
  EXPECT_TRUE(qry.Locate("Id", "d"));
  EXPECT_FALSE(qry.Locate("Id", "c"));
}

// -- A table written by a newer program ---------------------------------------------------------------

TEST(NewerSearchesTable, TakesNewRowsAndOverwritesKeepingTheColumnsItDoesNotKnow) {
  TDataFolder folder;
  {
    // This connection lives only inside the braces, so it is closed before TDMDB opens the same
    // file. It adds a Rating column with default 3 and a row whose Rating is 5.
    TDatabase newer;
    newer.Open(TDMDB::DatabaseFileName(folder.Path()));
    CheckAndCreateTables(newer);
    newer.Exec("ALTER TABLE Searches ADD COLUMN Rating INTEGER NOT NULL DEFAULT 3");
    newer.Exec("INSERT INTO Searches (Id, Txt, Rating) VALUES ('{ALT}', 'Alt', 5)");
  }
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  dm.StartDatabase(folder.Path());
  // The unknown column causes no message at start.
  ASSERT_TRUE(presenter.Messages.isEmpty());
  dm.QrySearches.Append();
  dm.QrySearches.SetValue("Txt", "Neu");
  // The new row is posted without a Rating value, and the read further down finds the default 3 in
  // it.
  ASSERT_NO_THROW(dm.QrySearches.Post());
  ASSERT_TRUE(dm.QrySearches.Locate("Id", "{ALT}"));
  dm.QrySearches.Edit();
  dm.QrySearches.SetValue("SearchText", "geändert");
  dm.QrySearches.Post();
  QSqlQuery rows(dm.Database.Connection());
  // Ordered by Txt, so Alt comes before Neu.
  ASSERT_TRUE(rows.exec("SELECT Txt, Rating, SearchText FROM Searches ORDER BY Txt"));
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toString(), "Alt");
  // The edit of {ALT} kept its Rating of 5.
  EXPECT_EQ(rows.value(1).toInt(), 5);
  EXPECT_EQ(rows.value(2).toString(), "geändert");
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toString(), "Neu");
  EXPECT_EQ(rows.value(1).toInt(), 3);
}

// -- The database file ---------------------------------------------------------------------------

void WriteFile(const QString& name, const QByteArray& content) {
  // The ASSERT inside this void helper returns only from the helper, not from the test.
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QByteArray ReadFile(const QString& name) {
  QFile file(name);
  // Returns an empty array when the file cannot be opened.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DatabaseFile, ThatIsNoDatabaseIsKeptAsideAndReplaced) {
  TDataFolder folder;
  const QString fileName = folder.Path() + "Virelo.db";
  const QByteArray garbage(4096, 'x');
  WriteFile(fileName, garbage);
  // An existing defekt-1 file makes Open move the garbage to the next free number, 2, and leave
  // the earlier file as it was.
  WriteFile(folder.Path() + "Virelo.defekt-1.db", "an earlier one");
  TDatabase db;
  db.Open(fileName);
  EXPECT_EQ(db.Damaged().FileName, fileName);
  EXPECT_EQ(db.Damaged().MovedTo, folder.Path() + "Virelo.defekt-2.db");
  EXPECT_EQ(ReadFile(folder.Path() + "Virelo.defekt-2.db"), garbage);
  EXPECT_EQ(ReadFile(folder.Path() + "Virelo.defekt-1.db"), "an earlier one");
  // After the move, a new, empty database is in place and the tables can be created in it.
  CheckAndCreateTables(db);
  EXPECT_TRUE(db.TableExists("Searches"));
}

TEST(DatabaseFile, WithDamagedPagesIsKeptAsideAndReplaced) {
  TDataFolder folder;
  const QString fileName = folder.Path() + "Virelo.db";
  {
    TDatabase db;
    db.Open(fileName);
    CheckAndCreateTables(db);
    // 200 rows with 300-character texts, written in one transaction, make the file several pages
    // long.
    db.BeginTransaction();
    for (int i = 0; i < 200; ++i)
      db.Exec("INSERT INTO Searches (Id, SearchText) VALUES (?, ?)", {QString::number(i), QString(300, 'k')});
    db.Commit();
  }
  QByteArray content = ReadFile(fileName);
  // The file must reach well past its first 4096 bytes so that the damage below falls behind them.
  ASSERT_GT(content.size(), 3 * 4096);
  // Starting 100 bytes past the first 4096, every 512th byte is set to 0xA5. The start of the file
  // stays as written, but the later pages are damaged.
  for (qsizetype i = 4096 + 100; i < content.size(); i += 512) content[i] = char(0xA5);
  WriteFile(fileName, content);
  TDatabase db;
  db.Open(fileName);
  EXPECT_EQ(db.Damaged().MovedTo, folder.Path() + "Virelo.defekt-1.db");
  // The file moved aside is byte for byte the damaged content.
  EXPECT_EQ(ReadFile(db.Damaged().MovedTo), content);
}

TEST(DatabaseFile, DamagedAtStartUpIsNamedInAGermanMessageAndSearchesStartsEmpty) {
  TDataFolder folder;
  // 2048 bytes of 0x7F make a file that is not a database.
  WriteFile(folder.Path() + "Virelo.db", QByteArray(2048, '\x7f'));
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  dm.StartDatabase();
  ASSERT_EQ(presenter.Messages.size(), 1);
  const TTaskMessage& message = presenter.Messages.first();
  EXPECT_EQ(message.Kind, TTaskKind::Error);
  EXPECT_EQ(message.Headline, "Die Datenbank ist beschädigt");
  EXPECT_TRUE(message.Text.contains("»" + folder.Path() + "Virelo.db«")) << message.Text.toStdString();
  EXPECT_TRUE(message.Text.contains("»" + folder.Path() + "Virelo.defekt-1.db«")) << message.Text.toStdString();
  // After the damaged file is moved aside, Searches is open on a new, empty table.
  EXPECT_TRUE(dm.QrySearches.Active());
  EXPECT_TRUE(dm.QrySearches.IsEmpty());
}

// -- Start-up and the new-row key -------------------------------------------------------------------

TEST(StartDatabase, OnAFreshFolderCreatesSearchesWithVersionFiveAndNoRebuild) {
  TDataFolder folder;
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  // Without an argument, StartDatabase uses the data folder of the settings file, so Virelo.db
  // appears in the folder set up by TDataFolder.
  dm.StartDatabase();
  EXPECT_TRUE(QFile::exists(folder.Path() + "Virelo.db"));
  EXPECT_TRUE(dm.Database.TableExists("Searches"));
  EXPECT_EQ(dm.Database.UserMajorVersion("Searches"), 5);
  EXPECT_EQ(dm.Database.UserMinorVersion("Searches"), 0);
  // A fresh folder gets no renamed copy of an older table.
  EXPECT_FALSE(dm.Database.TableExists("Searches_Old_1"));
  EXPECT_TRUE(presenter.Messages.isEmpty());
  EXPECT_TRUE(dm.QrySearches.Active());
  EXPECT_EQ(dm.QrySearches.Fields().size(), 34);
  EXPECT_FALSE(dm.SearchesInMemory());
}

TEST(StartDatabase, ThatCannotCreateItsFileKeepsTheSearchesInMemory) {
  TDataFolder folder;
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  // Two folder levels do not exist, so the file cannot be created there.
  dm.StartDatabase(folder.Path() + "missing/folder/");
  ASSERT_EQ(presenter.Messages.size(), 1);
  EXPECT_EQ(presenter.Messages.first().Headline, "Die Datenbank kann nicht geöffnet werden");
  EXPECT_TRUE(dm.SearchesInMemory());
  // The user learns at start that saving will not last.
  EXPECT_TRUE(presenter.Messages.first().Text.endsWith(
      "\n\nSuchen können deshalb nicht gespeichert werden: Was Sie in dieser Sitzung speichern, geht beim Beenden "
      "verloren."))
      << presenter.Messages.first().Text.toStdString();
  // The searches are kept in memory, and an appended row can still be posted there.
  ASSERT_TRUE(dm.QrySearches.Active());
  dm.QrySearches.Append();
  dm.QrySearches.Post();
  EXPECT_EQ(dm.QrySearches.RecordCount(), 1);
}

TEST(NewSavedSearch, GetsABracedUpperCaseGuidThatNoOtherRowShares) {
  TDataFolder folder;
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  dm.StartDatabase();
  // A braced, upper-case GUID is 32 hex digits, 4 hyphens and 2 braces, which makes 38 characters.
  const QRegularExpression guid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
  QSet<QString> ids;
  for (int i = 0; i < 50; ++i) {
    dm.QrySearches.Append();
    // Append already fills Id before the row is posted.
    const QString id = dm.QrySearches.Value("Id").toString();
    EXPECT_EQ(id.size(), 38);
    EXPECT_TRUE(guid.match(id).hasMatch()) << id.toStdString();
    dm.QrySearches.Post();
    ids.insert(id);
  }
  // All 50 ids are distinct.
  EXPECT_EQ(ids.size(), 50);
}

}  // namespace
