/*
 * Defines the searches table and keeps a file's existing table in step with it.
 * CheckAndCreateTables creates a missing table from its create statement. ReorgDB rebuilds a table
 * whose stored user major version is below the statement's: it renames the table to a free backup
 * name, creates the new table and copies the rows across by field name, all inside one transaction
 * that is rolled back on any error.
 */
#include "data/searches_table.h"

#include "data/busy_cursor.h"
#include "data/database.h"
#include "data/live_query.h"
#include "data/table_statement.h"

// Built once and shared; ReorgDB compares the USER MAJOR VERSION here with the file's, so a change
// of columns needs a higher major version before existing tables are rebuilt.
const QString& QryCreateSearches() {
  static const QString statement = QStringLiteral(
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
      "  Watch BOOLEAN,\n"
      "UNIQUE PRIMARY KEY (Id) COMPRESS FULL\n"
      "USER MAJOR VERSION 5\n"
      "USER MINOR VERSION 0\n"
      ");");
  return statement;
}

QString SearchesTableName() { return QStringLiteral("Searches"); }

void CheckAndCreateTables(TDatabase& db, const QString& createStatement) {
  // The name comes from the statement itself, so the check looks for exactly the table it would
  // create; an existing table is left alone whatever its version.
  const QString table = ParseCreateStatement(createStatement).Name;
  if (!db.TableExists(table)) db.ExecuteCreate(createStatement);
}

QString FreeBackupName(const TDatabase& db, const QString& table) {
  // Counts up from 1 and takes the first unused name, e.g. Searches_Old_2 when Searches_Old_1
  // already exists.
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("%1_Old_%2").arg(table).arg(n);
    if (!db.TableExists(name)) return name;
  }
}

namespace {

TTaskMessage RebuildWarning(const QString& table, const QString& backup) {
  return {TTaskKind::Warning, QStringLiteral("Datenbankaktualisierung notwendig"),
          QStringLiteral("Die Struktur der Datenbanktabelle »%1« hat sich\n"
                         "geändert. Die alte Tabelle wird nun in\n"
                         "»%2« umbenannt und der Inhalt in eine\n"
                         "neu erstellte Tabelle der neuen Datenbankstruktur\n"
                         "übertragen!\n\n"
                         "Dieser Vorgang kann einige Zeit dauern und darf\n"
                         "nicht unterbrochen werden!")
              .arg(table, backup)};
}

void CopyRows(TDatabase& db, const QString& from, const QString& to) {
  TLiveQuery tblOld(db);
  tblOld.SQL = QStringLiteral("SELECT * FROM %1").arg(from);
  tblOld.Open();
  TLiveQuery qryInsert(db);
  qryInsert.SQL = QStringLiteral("SELECT * FROM %1").arg(to);
  qryInsert.Open();
  // Column of the backup for every field of the new table, -1 where the backup has none.
  QList<int> source;
  // Fields are matched by name without regard to case; a new column the backup lacks gets -1 and
  // is not set, and backup columns with no counterpart are dropped.
  for (const TFieldDef& field : qryInsert.Fields()) source.append(tblOld.FieldIndex(field.Name));
  for (int row = 0; row < tblOld.RecordCount(); ++row) {
    qryInsert.Append();
    for (int c = 0; c < source.size(); ++c)
      if (source[c] >= 0) qryInsert.SetValue(qryInsert.Fields()[c].Name, tblOld.Value(row, source[c]));
    // Each row is posted as soon as it is filled, inside the transaction that ReorgDB opened.
    qryInsert.Post();
  }
}

}  // namespace

bool ReorgDB(TDatabase& db, TTaskPresenter& presenter, const QString& createStatement) {
  const QString table = ParseCreateStatement(createStatement).Name;
  const int wanted = WantedMajorVersion(createStatement);
  // E.g. a stored version 4 against the statement's 5 rebuilds the table; a missing table or a
  // stored version of 5 returns false without touching anything.
  if (!db.TableExists(table) || db.UserMajorVersion(table) >= wanted) return false;
  const QString backup = FreeBackupName(db, table);
  presenter.Show(RebuildWarning(table, backup));
  TBusyCursor busy;
  db.BeginTransaction();
  try {
    db.RenameTable(table, backup);
    db.ExecuteCreate(createStatement);
    CopyRows(db, backup, table);
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
  return true;
}
