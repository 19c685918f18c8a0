/*
 * Translates create statements in the program's own table dialect into a TTableDefinition and back
 * into SQLite's CREATE TABLE. ParseCreateStatement reads the table name from the head, cuts the
 * column list out up to the last closing parenthesis, and splits it into items. Each item is then
 * read as a key clause, a version clause or a column. Column types go to TFieldDef through
 * FieldFromDeclaredType and come back through DeclaredType. Every rejected statement throws
 * TDatabaseError through FailDefinition, while WantedMajorVersion reads the version by position,
 * apart from the parser.
 */
#include "data/table_statement.h"

#include <QRegularExpression>

#include "data/database.h"

namespace {

// Splits the column list at commas and line breaks outside parentheses.
QStringList SplitItems(const QString& body) {
  QStringList items;
  QString current;
  // Parenthesis depth keeps "CHAR(38)" and "PRIMARY KEY (A, B)" whole, e.g. "Id CHAR(38),\n Txt
  // CHAR(50)" gives "Id CHAR(38)" and "Txt CHAR(50)"; blank pieces are dropped.
  int depth = 0;
  for (const QChar c : body) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth == 0 && (c == ',' || c == '\n' || c == '\r')) {
      if (!current.trimmed().isEmpty()) items.append(current.trimmed());
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.trimmed().isEmpty()) items.append(current.trimmed());
  return items;
}

QString Unquoted(QString name) {
  name = name.trimmed();
  // Only a pair of quotes around the whole name is removed; a single quote stays part of it.
  if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
  return name;
}

[[noreturn]] void FailDefinition(const QString& what) {
  throw TDatabaseError(QStringLiteral("Die Tabellendefinition ist fehlerhaft: %1").arg(what));
}

int VersionOf(const QString& item) {
  bool ok = false;
  // The last space-separated word is the number: "USER MINOR VERSION 0" gives 0, while "USER MINOR
  // VERSION x" throws.
  const int version = item.section(' ', -1).toInt(&ok);
  if (!ok) FailDefinition(item);
  return version;
}

}  // namespace

TFieldDef FieldFromDeclaredType(const QString& name, const QString& declaredType) {
  static const QRegularExpression text(QStringLiteral(R"(^\s*(VAR)?CHAR\s*\(\s*(\d+)\s*\)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Text with width 0 is the default, so "TEXT" or an empty type needs no branch of its own.
  TFieldDef field{name, TFieldKind::Text, 0};
  const QString type = declaredType.trimmed().toUpper();
  // The type is upper-cased first, so "varchar(50)" matches too and gives width 50.
  if (const auto match = text.match(type); match.hasMatch())
    field.Width = match.captured(2).toInt();
  else if (type == QLatin1String("INTEGER") || type == QLatin1String("SMALLINT"))
    field.Kind = TFieldKind::Integer;
  else if (type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE"))
    field.Kind = TFieldKind::Float;
  else if (type == QLatin1String("BOOLEAN"))
    field.Kind = TFieldKind::Boolean;
  else if (type == QLatin1String("TIMESTAMP"))
    field.Kind = TFieldKind::DateTime;
  else if (type != QLatin1String("TEXT") && !type.isEmpty())
    FailDefinition(QStringLiteral("unbekannter Spaltentyp »%1« der Spalte »%2«").arg(declaredType, name));
  return field;
}

QString DeclaredType(const TFieldDef& field) {
  switch (field.Kind) {
    case TFieldKind::Text: return field.Width > 0 ? QStringLiteral("CHAR(%1)").arg(field.Width) : QStringLiteral("TEXT");
    case TFieldKind::Integer: return QStringLiteral("INTEGER");
    case TFieldKind::Float: return QStringLiteral("FLOAT");
    case TFieldKind::Boolean: return QStringLiteral("BOOLEAN");
    case TFieldKind::DateTime: return QStringLiteral("TIMESTAMP");
  }
  return {};
}

TTableDefinition ParseCreateStatement(const QString& statement) {
  static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+("?[A-Za-z_][A-Za-z0-9_]*"?)\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
  const auto match = head.match(statement);
  // The last ')' closes the list, so the nested parentheses of types and keys and the version
  // lines before ");" stay in the body.
  const qsizetype close = statement.lastIndexOf(')');
  if (!match.hasMatch() || close < match.capturedEnd()) FailDefinition(QStringLiteral("CREATE TABLE erwartet"));
  TTableDefinition table;
  table.Name = Unquoted(match.captured(1));
  const QString body = statement.mid(match.capturedEnd(), close - match.capturedEnd());
  for (const QString& item : SplitItems(body)) {
    const QString upper = item.toUpper();
    // Key columns are taken between the item's first '(' and first ')', so a trailing "COMPRESS
    // FULL" is ignored.
    if (upper.startsWith(QLatin1String("UNIQUE PRIMARY KEY")) || upper.startsWith(QLatin1String("PRIMARY KEY"))) {
      const qsizetype open = item.indexOf('('), end = item.indexOf(')');
      if (open < 0 || end < open) FailDefinition(item);
      for (const QString& column : item.mid(open + 1, end - open - 1).split(','))
        table.PrimaryKey.append(Unquoted(column));
    } else if (upper.startsWith(QLatin1String("USER MAJOR VERSION"))) {
      table.MajorVersion = VersionOf(item);
    } else if (upper.startsWith(QLatin1String("USER MINOR VERSION"))) {
      table.MinorVersion = VersionOf(item);
    } else {
      // A quoted name ends at its closing quote, any other name at the first space; a missing
      // closing quote or a name without a type gives 0 or less and throws.
      const qsizetype split = item.startsWith('"') ? item.indexOf('"', 1) + 1 : item.indexOf(' ');
      if (split <= 0) FailDefinition(item);
      table.Fields.append(FieldFromDeclaredType(Unquoted(item.left(split)), item.mid(split)));
    }
  }
  if (table.Fields.isEmpty()) FailDefinition(QStringLiteral("keine Spalten"));
  // Key columns must name a declared field, compared without regard to case.
  for (const QString& key : table.PrimaryKey) {
    const bool known = std::any_of(table.Fields.begin(), table.Fields.end(),
                                   [&](const TFieldDef& f) { return f.Name.compare(key, Qt::CaseInsensitive) == 0; });
    if (!known) FailDefinition(QStringLiteral("Schlüsselspalte »%1« fehlt").arg(key));
  }
  return table;
}

QString SqliteCreateStatement(const TTableDefinition& table) {
  QStringList items;
  // Types are written from the parsed kind, so "VARCHAR(50)" comes out as "CHAR(50)"; the version
  // clauses are not written.
  for (const TFieldDef& field : table.Fields) items.append(TDatabase::Quoted(field.Name) + ' ' + DeclaredType(field));
  if (!table.PrimaryKey.isEmpty()) {
    QStringList keys;
    for (const QString& key : table.PrimaryKey) keys.append(TDatabase::Quoted(key));
    items.append(QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", "))));
  }
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(TDatabase::Quoted(table.Name), items.join(QStringLiteral(", ")));
}

int WantedMajorVersion(const QString& statement) {
  static const QString phrase = QStringLiteral("USER MAJOR VERSION");
  // Unlike the parser, the phrase is searched with regard to case; the +1 skips the single space
  // behind it.
  const qsizetype at = statement.indexOf(phrase);
  if (at < 0) return 1;
  QString digits = statement.mid(at + phrase.size() + 1, 2);
  if (digits.size() == 2 && (digits[1] == '\r' || digits[1] == '\n')) digits.truncate(1);
  return digits.toInt();
}
