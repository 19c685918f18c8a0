// TDatabase: the program's database engine layer over Qt Sql and SQLite. One database file in a
// folder; tables created from statements in the program's own dialect (see table_statement.h),
// each table carrying a user major and minor version in a metadata table of ours that is read
// without opening the table; renaming (the metadata follows); transactions. Editable result sets
// over a table are TLiveQuery (live_query.h).
//
//   TDatabase db;
//   db.Open(folder + "Virelo.db");         // throws TDatabaseError; a damaged file is moved aside
//   if (!db.TableExists("Searches")) db.ExecuteCreate(statement);
//   int major = db.UserMajorVersion("Searches");
//
// Texts are stored as UTF-8. Every failure throws TDatabaseError with a German message.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

class TDatabaseError : public std::runtime_error {
 public:
  explicit TDatabaseError(const QString& message);
  QString Message() const { return FMessage; }

 private:
  QString FMessage;
};

// The row to be written is no longer in the database file: another program deleted it.
class TRecordGoneError : public TDatabaseError {
 public:
  TRecordGoneError();
};

// What Open did with a file that was not a readable SQLite database.
struct TDamagedDatabase {
  QString FileName;   // the database file that could not be read
  QString MovedTo;    // where it lies now; empty when it could not be moved
};

class TDatabase {
 public:
  TDatabase();
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  // Opens (or creates) the database file. A file that is not SQLite or is damaged is kept: it is
  // renamed to an unused name beside it ("Virelo.defekt-1.db", ...) and a new, empty database
  // takes its place; Damaged() tells what happened.
  void Open(const QString& fileName);
  void Close();
  bool Connected() const;
  QString FileName() const { return FFileName; }
  // The database lives in memory only (no usable data folder): nothing outlasts the run.
  bool InMemory() const { return FFileName == InMemoryName(); }
  static QString InMemoryName() { return QStringLiteral(":memory:"); }
  const TDamagedDatabase& Damaged() const { return FDamaged; }

  bool TableExists(const QString& table) const;
  QStringList TableNames() const;
  // The versions stored with the table; 0 for a table without metadata or that does not exist.
  int UserMajorVersion(const QString& table) const;
  int UserMinorVersion(const QString& table) const;
  void RenameTable(const QString& from, const QString& to);
  // Creates a table from a statement of the program's dialect and stores its versions.
  void ExecuteCreate(const QString& statement);

  void BeginTransaction();
  void Commit();
  void Rollback();

  // For TLiveQuery and tests: the connection and a checked statement.
  QSqlDatabase Connection() const;
  void Exec(const QString& sql, const QVariantList& values = {}) const;

  // A double-quoted SQL identifier; throws for names that are not plain identifiers.
  static QString Quoted(const QString& name);

 private:
  void OpenConnection();
  bool Readable();
  void MoveAside();
  void EnsureMetadata();
  int StoredVersion(const QString& table, const char* column) const;

  QString FConnectionName;
  QString FFileName;
  TDamagedDatabase FDamaged;
};
