/*
 * Wraps one named Qt SQLite connection per TDatabase and turns every failure into a TDatabaseError
 * carrying a German message. Open connects, runs a quick integrity check, moves a damaged or
 * foreign file aside and starts a fresh database in its place, then creates the version table.
 * ExecuteCreate and RenameTable keep that table in step with the real tables, and the version
 * queries read it back. Exec, TableExists and the transaction calls all go through Connection,
 * which throws once Close has removed the connection.
 */
#include "data/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAtomicInteger>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "data/database_error_text.h"
#include "data/table_statement.h"
#include "shell/project_globals.h"

namespace {

// The metadata table of ours: the user versions of every table.
const QString kMetaTable = QStringLiteral("VireloTableVersions");

// Each instance gets its own name (the prefix with 1, 2, and so on), because Qt keeps connections
// in a registry by name and addDatabase with a used name would replace another instance's
// connection; the atomic counter keeps names distinct across threads.
QString NextConnectionName() {
  static QAtomicInteger<int> counter = 0;
  return QStringLiteral("Virelo-%1").arg(++counter);
}

QString ErrorText(const QSqlError& error) { return DatabaseErrorReason(error); }

}  // namespace

QString DatabaseErrorReason(const QSqlError& error) {
  // SQLite's own text (English) is for the log; the user reads the German reason.
  const QString technical = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  WriteLog(llError, QStringLiteral("SQLite %1: %2").arg(error.nativeErrorCode(), technical));
  bool numeric = false;
  // Extended codes carry the primary code in the low byte: 2067 & 0xFF = 19, the constraint case.
  // An error without a numeric native code fails toInt and gets the general text.
  const int primary = error.nativeErrorCode().toInt(&numeric) & 0xFF;  // the extended code's primary part
  if (!numeric) return QStringLiteral("Die Datenbank meldet einen Fehler.");
  switch (primary) {
    case 13:  // SQLITE_FULL
      return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case 3:   // SQLITE_PERM
    case 8:   // SQLITE_READONLY
    case 23:  // SQLITE_AUTH
      return QStringLiteral("Es fehlt die Berechtigung, in die Datenbank zu schreiben.");
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
      return QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet.");
    case 14:  // SQLITE_CANTOPEN
      return QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden.");
    case 10:  // SQLITE_IOERR
      return QStringLiteral("Beim Lesen oder Schreiben der Datenbankdatei ist ein Fehler aufgetreten.");
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
      return QStringLiteral("Die Datenbankdatei ist beschädigt.");
    case 19:  // SQLITE_CONSTRAINT
      return QStringLiteral("Der Eintrag verstößt gegen eine Regel der Tabelle (etwa ein doppelter Schlüssel).");
    case 1:  // SQLITE_ERROR: a statement the table does not fit
      return QStringLiteral("Die Anweisung passt nicht zur Tabelle.");
    default:
      return QStringLiteral("Die Datenbank meldet einen Fehler (Code %1).").arg(primary);
  }
}

// The message is kept both as a QString and, converted to std::string, as what() for handlers that
// catch std::exception.
TDatabaseError::TDatabaseError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}

TRecordGoneError::TRecordGoneError()
    : TDatabaseError(QStringLiteral("Der Datensatz ist nicht mehr in der Datenbank. Er wurde inzwischen gelöscht, "
                                    "vielleicht von einem zweiten laufenden Virelo.")) {}

TDatabase::TDatabase() : FConnectionName(NextConnectionName()) {}

TDatabase::~TDatabase() { Close(); }

// Accepts only ASCII letters, digits and underscore, not starting with a digit: Order_2 comes back
// in double quotes, while "Order Items" or "2nd" throws. Since no quote character can pass, the
// name needs no escaping inside the quotes.
QString TDatabase::Quoted(const QString& name) {
  auto letter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto digit = [](QChar c) { return c >= '0' && c <= '9'; };
  const bool identifier = !name.isEmpty() && letter(name[0]) &&
                          std::all_of(name.begin(), name.end(), [&](QChar c) { return letter(c) || digit(c); });
  if (!identifier)
    throw TDatabaseError(QStringLiteral("»%1« ist kein gültiger Tabellen- oder Feldname.").arg(name));
  return '"' + name + '"';
}

// Closing first lets Open run again on a live instance; FDamaged is reset so it only describes
// this open.
void TDatabase::Open(const QString& fileName) {
  Close();
  FFileName = fileName;
  FDamaged = {};
  OpenConnection();
  // An unusable file is renamed away and the same name opened again, where SQLite starts an empty
  // database; a second failure gives up.
  if (!Readable()) {
    Close();
    FFileName = fileName;
    MoveAside();
    OpenConnection();
    if (!Readable()) throw TDatabaseError(QStringLiteral("Die Datenbank »%1« kann nicht angelegt werden.").arg(fileName));
  }
  EnsureMetadata();
}

// The saved searches are the user's own: the file is created (or kept) readable by its owner
// only; SQLite gives its journal the same mode.
static void MakeOwnerOnly(const QString& fileName) {
  if (fileName.startsWith(':')) return;  // ":memory:"
  const QByteArray name = QFile::encodeName(fileName);
  // O_CREAT with mode 0600 creates a missing file owner-only before SQLite opens it, and fchmod
  // tightens the mode of an existing one.
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;  // SQLite reports what is wrong with the file
  ::fchmod(fd, 0600);
  ::close(fd);
}

void TDatabase::OpenConnection() {
  MakeOwnerOnly(FFileName);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
  db.setDatabaseName(FFileName);
  // The window and virelo-cli watch may write the same file at once: a writer waits for the
  // other's short transaction instead of failing at once.
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  if (!db.open())
    throw TDatabaseError(QStringLiteral("Die Datenbank »%1« kann nicht geöffnet werden: %2").arg(FFileName, ErrorText(db.lastError())));
}

// quick_check answers with the single row "ok" for a sound file and with problem rows otherwise;
// those count as damaged.
bool TDatabase::Readable() {
  QSqlQuery check(Connection());
  if (check.exec(QStringLiteral("PRAGMA quick_check")) && check.next())
    return check.value(0).toString() == QLatin1String("ok");
  // Only a file that is no database or a damaged one is moved aside; a locked or unreadable
  // file is an error of its own and stays where it is.
  const QString code = check.lastError().nativeErrorCode();
  if (code == QLatin1String("26") || code == QLatin1String("11")) return false;
  throw TDatabaseError(QStringLiteral("Die Datenbank »%1« kann nicht gelesen werden: %2").arg(FFileName, ErrorText(check.lastError())));
}

void TDatabase::MoveAside() {
  FDamaged.FileName = FFileName;
  const QFileInfo info(FFileName);
  for (int n = 1;; ++n) {
    // For /data/s.db the first free name of /data/s.defekt-1.db, /data/s.defekt-2.db and so on is
    // taken.
    const QString target = QStringLiteral("%1/%2.defekt-%3.%4").arg(info.absolutePath(), info.completeBaseName()).arg(n).arg(info.suffix());
    if (QFileInfo::exists(target)) continue;
    if (!QFile::rename(FFileName, target))
      throw TDatabaseError(QStringLiteral("Die Datenbank »%1« ist beschädigt und kann nicht beiseitegelegt werden.").arg(FFileName));
    // A journal of the damaged file belongs to it, not to the new database.
    for (const char* extra : {"-journal", "-wal", "-shm"})
      if (QFileInfo::exists(FFileName + extra)) QFile::rename(FFileName + extra, target + extra);
    FDamaged.MovedTo = target;
    return;
  }
}

// TableName compares without regard to case, so versions stored for Orders and orders share one
// row.
void TDatabase::EnsureMetadata() {
  Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TableName TEXT PRIMARY KEY COLLATE NOCASE, "
                      "MajorVersion INTEGER NOT NULL, MinorVersion INTEGER NOT NULL)")
           .arg(kMetaTable));
}

// The scoped handle must be gone before removeDatabase, or Qt reports the connection as still in
// use; an instance without a connection returns at once, so Close may run twice, as in Open
// followed by the destructor.
void TDatabase::Close() {
  if (!QSqlDatabase::contains(FConnectionName)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(FConnectionName);
}

bool TDatabase::Connected() const {
  return QSqlDatabase::contains(FConnectionName) && QSqlDatabase::database(FConnectionName, false).isOpen();
}

// The false argument stops Qt from opening the connection here, so one that was closed stays
// closed.
QSqlDatabase TDatabase::Connection() const {
  if (!QSqlDatabase::contains(FConnectionName)) throw TDatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet."));
  return QSqlDatabase::database(FConnectionName, false);
}

// Values bind to the ? placeholders in order; a failed prepare and a failed run both throw, with
// the technical text logged by DatabaseErrorReason.
void TDatabase::Exec(const QString& sql, const QVariantList& values) const {
  QSqlQuery query(Connection());
  if (!query.prepare(sql)) throw TDatabaseError(QStringLiteral("Datenbankfehler: %1").arg(ErrorText(query.lastError())));
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) throw TDatabaseError(QStringLiteral("Datenbankfehler: %1").arg(ErrorText(query.lastError())));
}

bool TDatabase::TableExists(const QString& table) const {
  QSqlQuery query(Connection());
  query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
  query.addBindValue(table);
  if (!query.exec()) throw TDatabaseError(QStringLiteral("Datenbankfehler: %1").arg(ErrorText(query.lastError())));
  return query.next();
}

QStringList TDatabase::TableNames() const {
  QStringList names = Connection().tables(QSql::Tables);
  names.removeAll(kMetaTable);
  return names;
}

// A table without a version row reports 0 for both parts.
int TDatabase::StoredVersion(const QString& table, const char* column) const {
  QSqlQuery query(Connection());
  query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE TableName = ?").arg(QLatin1String(column), kMetaTable));
  query.addBindValue(table);
  if (!query.exec()) throw TDatabaseError(QStringLiteral("Datenbankfehler: %1").arg(ErrorText(query.lastError())));
  return query.next() ? query.value(0).toInt() : 0;
}

int TDatabase::UserMajorVersion(const QString& table) const { return StoredVersion(table, "MajorVersion"); }

int TDatabase::UserMinorVersion(const QString& table) const { return StoredVersion(table, "MinorVersion"); }

// The table is renamed first, so a failure leaves the versions untouched; any stale row for the
// new name is deleted before the old row takes that name, since TableName is the primary key.
void TDatabase::RenameTable(const QString& from, const QString& to) {
  Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quoted(from), Quoted(to)));
  Exec(QStringLiteral("DELETE FROM %1 WHERE TableName = ?").arg(kMetaTable), {to});
  Exec(QStringLiteral("UPDATE %1 SET TableName = ? WHERE TableName = ?").arg(kMetaTable), {to, from});
}

// The statement is parsed into a definition and rewritten for SQLite; INSERT OR REPLACE overwrites
// the versions that an earlier create of the same name stored.
void TDatabase::ExecuteCreate(const QString& statement) {
  const TTableDefinition table = ParseCreateStatement(statement);
  Exec(SqliteCreateStatement(table));
  Exec(QStringLiteral("INSERT OR REPLACE INTO %1 (TableName, MajorVersion, MinorVersion) VALUES (?, ?, ?)").arg(kMetaTable),
       {table.Name, table.MajorVersion, table.MinorVersion});
}

// Transactions run on the shared connection, so every Exec between BeginTransaction and Commit or
// Rollback belongs to the same transaction.
void TDatabase::BeginTransaction() {
  if (!Connection().transaction())
    throw TDatabaseError(QStringLiteral("Datenbankfehler: %1").arg(ErrorText(Connection().lastError())));
}

void TDatabase::Commit() {
  if (!Connection().commit())
    throw TDatabaseError(QStringLiteral("Datenbankfehler: %1").arg(ErrorText(Connection().lastError())));
}

void TDatabase::Rollback() { Connection().rollback(); }
