// Create statements in the program's own table dialect and their translation for SQLite:
//
//   CREATE TABLE Searches (
//     Id CHAR(38),
//     "Description" BOOLEAN,
//     ...
//     UNIQUE PRIMARY KEY (Id) COMPRESS FULL
//     USER MAJOR VERSION 4
//     USER MINOR VERSION 0
//   );
//
// Column types: CHAR(n) / VARCHAR(n) (text of at most n characters), INTEGER, FLOAT, BOOLEAN,
// TIMESTAMP. The key clause becomes SQLite's primary key; the version clauses go into the
// database layer's metadata table; the declared widths stay in the table's schema and are
// enforced when a text is stored.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class TFieldKind { Text, Integer, Float, Boolean, DateTime };

struct TFieldDef {
  QString Name;
  TFieldKind Kind = TFieldKind::Text;
  int Width = 0;  // characters of a text field; 0 = unlimited
};

struct TTableDefinition {
  QString Name;
  QList<TFieldDef> Fields;
  QStringList PrimaryKey;
  int MajorVersion = 0;
  int MinorVersion = 0;
};

// Throws TDatabaseError for a statement the layer does not understand.
TTableDefinition ParseCreateStatement(const QString& statement);
QString SqliteCreateStatement(const TTableDefinition& table);

// A column's field definition from its declared type ("CHAR(50)", "BOOLEAN", ...).
TFieldDef FieldFromDeclaredType(const QString& name, const QString& declaredType);
QString DeclaredType(const TFieldDef& field);

// The major version a create statement asks for: the two characters that start right behind
// "USER MAJOR VERSION " (only the first when a line break follows it) as a number; 1 without
// the phrase, 0 when the characters are no number.
int WantedMajorVersion(const QString& statement);
