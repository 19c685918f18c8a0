/*
 * Keeps the search agent's data in two tables beside Searches. Each TWatchStore method runs one
 * statement through Run, which binds values to the '?' markers in order and throws TDatabaseError
 * on any failure. ReadListing and ReadState turn result rows into structs. StoredTime and ReadTime
 * move times to and from UTC ISO text with milliseconds. The primary keys let RecordSeen and
 * SetState lean on ON CONFLICT, so concurrent writers never create duplicate rows. The remaining
 * queries read the Id, Txt and Watch columns of Searches.
 */
#include "data/watch_store.h"

#include <QSqlQuery>
#include <QVariant>

#include "data/database.h"
#include "data/database_error_text.h"
#include "data/searches_table.h"

// The statement is built once, on the first call, and lives in a static, so the returned reference
// stays valid.
const QString& QryCreateSeenListings() {
  static const QString statement = QStringLiteral(
      "CREATE TABLE SeenListings (\n"
      "  SearchId CHAR(38),\n"
      "  ItemId CHAR(20),\n"
      "  FirstSeen TIMESTAMP,\n"
      "  Title CHAR(100),\n"
      "  Price FLOAT,\n"
      "  Currency CHAR(3),\n"
      "  EndTime TIMESTAMP,\n"
      "  Address CHAR(255),\n"
      "  Looked BOOLEAN,\n"
      "UNIQUE PRIMARY KEY (SearchId, ItemId) COMPRESS FULL\n"
      "USER MAJOR VERSION 1\n"
      "USER MINOR VERSION 0\n"
      ");");
  return statement;
}

const QString& QryCreateWatchStates() {
  static const QString statement = QStringLiteral(
      "CREATE TABLE WatchStates (\n"
      "  SearchId CHAR(38),\n"
      "  LastRun TIMESTAMP,\n"
      "  State CHAR(255),\n"
      "  Recorded BOOLEAN,\n"
      "UNIQUE PRIMARY KEY (SearchId) COMPRESS FULL\n"
      "USER MAJOR VERSION 1\n"
      "USER MINOR VERSION 0\n"
      ");");
  return statement;
}

// Each statement is passed on its own, so each table is checked and created separately.
void CheckAndCreateWatchTables(TDatabase& db) {
  CheckAndCreateTables(db, QryCreateSeenListings());
  CheckAndCreateTables(db, QryCreateWatchStates());
}

namespace {

QVariant StoredTime(const QDateTime& time) {
  // An invalid time is stored as NULL. Valid times are converted to UTC in one format, so Prune's
  // `<` and the ORDER BY in Unlooked compare strings of one shape.
  return time.isValid() ? QVariant(time.toUTC().toString(Qt::ISODateWithMs)) : QVariant();
}

QDateTime ReadTime(const QVariant& stored) {
  // NULL reads back as an invalid QDateTime, and so does text that does not parse.
  return stored.isNull() ? QDateTime() : QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
}

// A prepared, bound and executed statement; throws with the German reason.
QSqlQuery Run(const TDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db.Connection());
  // Forward-only, because every caller walks the results once with next().
  query.setForwardOnly(true);
  // prepare's result is kept and checked together with exec, so a failure of either throws with
  // the driver's last error.
  bool ok = query.prepare(sql);
  for (const QVariant& value : values) query.addBindValue(value);
  if (!ok || !query.exec())
    throw TDatabaseError(QStringLiteral("Datenbankfehler: %1").arg(DatabaseErrorReason(query.lastError())));
  return query;
}

TSeenListing ReadListing(const QSqlQuery& q) {
  TSeenListing l;
  // Column positions follow the order of kListingColumns.
  l.SearchId = q.value(0).toString();
  l.ItemId = q.value(1).toString();
  l.FirstSeen = ReadTime(q.value(2));
  l.Title = q.value(3).toString();
  // A NULL Price leaves the optional empty.
  if (!q.value(4).isNull()) l.Price = q.value(4).toDouble();
  l.Currency = q.value(5).toString();
  l.EndTime = ReadTime(q.value(6));
  l.Address = q.value(7).toString();
  l.Looked = q.value(8).toInt() != 0;
  return l;
}

// LastRun, State and Recorded from the query's columns `first` on.
TWatchState ReadState(const QSqlQuery& q, int first) {
  TWatchState state;
  state.LastRun = ReadTime(q.value(first));
  state.State = q.value(first + 1).toString();
  state.Recorded = q.value(first + 2).toInt() != 0;
  return state;
}

const QString kListingColumns =
    QStringLiteral("SearchId, ItemId, FirstSeen, Title, Price, Currency, EndTime, Address, Looked");

}  // namespace

bool TWatchStore::IsSeen(const QString& searchId, const QString& itemId) const {
  // True as soon as one matching row exists.
  return Run(FDb, QStringLiteral("SELECT 1 FROM SeenListings WHERE SearchId = ? AND ItemId = ?"), {searchId, itemId}).next();
}

bool TWatchStore::RecordSeen(const TSeenListing& l) {
  // Texts are cut to the column widths (100, 3 and 255 characters), an empty Price becomes NULL,
  // and Looked becomes 1 or 0.
  const QSqlQuery query = Run(FDb,
                              QStringLiteral("INSERT INTO SeenListings (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                             "ON CONFLICT (SearchId, ItemId) DO NOTHING")
                                  .arg(kListingColumns),
                              {l.SearchId, l.ItemId, StoredTime(l.FirstSeen), l.Title.left(100),
                               l.Price ? QVariant(*l.Price) : QVariant(), l.Currency.left(3), StoredTime(l.EndTime),
                               l.Address.left(255), l.Looked ? 1 : 0});
  // On a key conflict nothing is inserted and 0 rows are affected, so only the process whose
  // insert created the row gets true.
  return query.numRowsAffected() == 1;
}

QList<bool> TWatchStore::RecordSeenAll(const QList<TSeenListing>& listings) {
  QList<bool> created;
  // An empty list returns without opening a transaction.
  if (listings.isEmpty()) return created;
  FDb.BeginTransaction();
  try {
    for (const TSeenListing& listing : listings) created.append(RecordSeen(listing));
    FDb.Commit();
  } catch (const TDatabaseError&) {
    // The rollback undoes the inserts made so far in this batch, then the error goes on to the
    // caller.
    FDb.Rollback();
    throw;
  }
  return created;
}

int TWatchStore::Prune(const QDateTime& now) {
  // The cutoff is now minus kSeenKeepDays. A listing without an EndTime is never removed.
  const QSqlQuery query = Run(FDb, QStringLiteral("DELETE FROM SeenListings WHERE EndTime IS NOT NULL AND EndTime < ?"),
                              {StoredTime(now.addDays(-kSeenKeepDays))});
  return query.numRowsAffected();
}

QList<TSeenListing> TWatchStore::Unlooked(const QString& searchId) const {
  QString sql = QStringLiteral("SELECT %1 FROM SeenListings WHERE Looked = 0").arg(kListingColumns);
  QVariantList values;
  // An empty searchId covers every search.
  if (!searchId.isEmpty()) {
    sql += QStringLiteral(" AND SearchId = ?");
    values.append(searchId);
  }
  // ItemId breaks ties between listings first seen at the same time, which keeps the order stable.
  sql += QStringLiteral(" ORDER BY FirstSeen DESC, ItemId DESC");
  QSqlQuery query = Run(FDb, sql, values);
  QList<TSeenListing> listings;
  while (query.next()) listings.append(ReadListing(query));
  return listings;
}

int TWatchStore::UnlookedCount(const QString& searchId) const {
  QSqlQuery query = searchId.isEmpty()
                        ? Run(FDb, QStringLiteral("SELECT COUNT(*) FROM SeenListings WHERE Looked = 0"))
                        : Run(FDb, QStringLiteral("SELECT COUNT(*) FROM SeenListings WHERE Looked = 0 AND SearchId = ?"), {searchId});
  // COUNT(*) always yields one row; the 0 only covers a result without one.
  return query.next() ? query.value(0).toInt() : 0;
}

QHash<QString, int> TWatchStore::UnlookedCounts() const {
  // Searches with no unlooked listings are absent from the hash, so callers read them with value()
  // and get 0.
  QSqlQuery query = Run(FDb, QStringLiteral("SELECT SearchId, COUNT(*) FROM SeenListings WHERE Looked = 0 GROUP BY SearchId"));
  QHash<QString, int> counts;
  while (query.next()) counts.insert(query.value(0).toString(), query.value(1).toInt());
  return counts;
}

void TWatchStore::MarkLooked(const QString& searchId, const QString& itemId) {
  // When no row matches, nothing changes and nothing is thrown.
  Run(FDb, QStringLiteral("UPDATE SeenListings SET Looked = 1 WHERE SearchId = ? AND ItemId = ?"), {searchId, itemId});
}

TWatchState TWatchStore::State(const QString& searchId) const {
  QSqlQuery query = Run(FDb, QStringLiteral("SELECT LastRun, State, Recorded FROM WatchStates WHERE SearchId = ?"), {searchId});
  // Without a row, the answer is a default state whose LastRun is invalid.
  return query.next() ? ReadState(query, 0) : TWatchState();
}

QHash<QString, TWatchState> TWatchStore::States() const {
  QSqlQuery query = Run(FDb, QStringLiteral("SELECT SearchId, LastRun, State, Recorded FROM WatchStates"));
  QHash<QString, TWatchState> states;
  while (query.next()) states.insert(query.value(0).toString(), ReadState(query, 1));
  return states;
}

void TWatchStore::SetState(const QString& searchId, const TWatchState& state) {
  // An upsert: the first call inserts the row, and later calls overwrite all three fields. State
  // is cut to 255 characters.
  Run(FDb,
      QStringLiteral("INSERT INTO WatchStates (SearchId, LastRun, State, Recorded) VALUES (?, ?, ?, ?) "
                     "ON CONFLICT (SearchId) DO UPDATE SET LastRun = excluded.LastRun, State = excluded.State, "
                     "Recorded = excluded.Recorded"),
      {searchId, StoredTime(state.LastRun), state.State.left(255), state.Recorded ? 1 : 0});
}

QList<TWatchedSearch> TWatchStore::WatchedSearches() const {
  // Sorted by name without regard to case; Id orders rows that share a name.
  QSqlQuery query = Run(FDb, QStringLiteral("SELECT Id, Txt FROM Searches WHERE Watch = 1 ORDER BY Txt COLLATE NOCASE, Id"));
  QList<TWatchedSearch> searches;
  while (query.next()) searches.append({query.value(0).toString(), query.value(1).toString()});
  return searches;
}

bool TWatchStore::SetWatched(const QString& searchId, bool watched) {
  // False when no row has that Id.
  return Run(FDb, QStringLiteral("UPDATE Searches SET Watch = ? WHERE Id = ?"), {watched ? 1 : 0, searchId}).numRowsAffected() > 0;
}

QMap<QString, QString> TWatchStore::SearchNames() const {
  // The QMap keeps the names ordered by Id.
  QSqlQuery query = Run(FDb, QStringLiteral("SELECT Id, Txt FROM Searches"));
  QMap<QString, QString> names;
  while (query.next()) names.insert(query.value(0).toString(), query.value(1).toString());
  return names;
}

QStringList TWatchStore::IdsNamed(const QString& name) const {
  QSqlQuery query = Run(FDb, QStringLiteral("SELECT Id FROM Searches WHERE Txt = ? ORDER BY Id"), {name});
  QStringList ids;
  while (query.next()) ids.append(query.value(0).toString());
  return ids;
}
