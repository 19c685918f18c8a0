#include "data/live_query.h"

#include "data/database_error_text.h"

#include <QDateTime>
#include <QMap>
#include <algorithm>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Timestamps are stored as text with milliseconds and a "T" separator; FromStorage reads them back
// with Qt::ISODateWithMs.
const QString kTimestampFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

[[noreturn]] void Fail(const QString& message) { throw TDatabaseError(message); }

void Check(QSqlQuery& query, bool ok) {
  if (!ok) Fail(QStringLiteral("Datenbankfehler: %1").arg(DatabaseErrorReason(query.lastError())));
}

// A text cut to `width` characters (code points; a surrogate pair is never split).
QString CutToWidth(const QString& text, int width) {
  // A width of 0 or less means no limit. Example: five units "a", "b", a surrogate pair, "c" with
  // width 3 count a, b and the pair as three characters and return left(4).
  if (width <= 0 || text.size() <= width) return text;
  int characters = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    if (++characters == width) return text.left(i + 1);
  }
  return text;
}

QVariant FromStorage(const TFieldDef& field, const QVariant& stored) {
  // NULL stays an invalid QVariant for every kind. Booleans are read from integers, and a
  // timestamp that does not parse reads as null instead of failing.
  if (stored.isNull()) return {};
  switch (field.Kind) {
    case TFieldKind::Text: return stored.toString();
    case TFieldKind::Integer: return stored.toInt();
    case TFieldKind::Float: return stored.toDouble();
    case TFieldKind::Boolean: return stored.toLongLong() != 0;
    case TFieldKind::DateTime: {
      QDateTime value = QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
      return value.isValid() ? QVariant(value) : QVariant();
    }
  }
  return {};
}

QVariant ToStorage(const TFieldDef& field, const QVariant& value) {
  // The reverse of FromStorage: an invalid value is bound as a null QString so that SQLite stores
  // NULL, booleans become 1 or 0, and timestamps the text format above.
  if (!value.isValid()) return QVariant(QMetaType::fromType<QString>());  // binds NULL
  switch (field.Kind) {
    case TFieldKind::Boolean: return value.toBool() ? 1 : 0;
    case TFieldKind::DateTime: return value.toDateTime().toString(kTimestampFormat);
    default: return value;
  }
}

}  // namespace

TLiveQuery::TLiveQuery(TDatabase& database, QObject* parent) : QAbstractTableModel(parent), FDatabase(database) {}

TLiveQuery::~TLiveQuery() = default;

QList<int> TLiveQuery::WrittenColumns() const {
  QList<int> columns;
  for (int c = 0; c < FFields.size(); ++c)
    if (KnownFields.isEmpty() || KnownFields.contains(FFields[c].Name, Qt::CaseInsensitive)) columns.append(c);
  return columns;
}

QString TLiveQuery::RowCondition() const {
  QString condition = QStringLiteral("rowid = ?");
  // IS instead of = lets a NULL key value match. The condition has one placeholder for rowid plus
  // one per key column, in the order RowIdentity gives the values.
  for (int c : FKey) condition += QStringLiteral(" AND %1 IS ?").arg(TDatabase::Quoted(FFields[c].Name));
  return condition;
}

// The row number and the key as the file holds them: the values the row condition is bound to.
QVariantList TLiveQuery::RowIdentity(const TRow& row) const {
  QVariantList identity{row.RowId};
  // Key values are converted to their stored form so that they compare with what the file holds.
  for (int c : FKey) identity.append(ToStorage(FFields[c], row.Values[c]));
  return identity;
}

int TLiveQuery::RowOfIdentity(const QVariantList& identity) const {
  // A linear search over the loaded rows; -1 when no row has that identity.
  for (int row = 0; row < RecordCount(); ++row)
    if (RowIdentity(FRows[row]) == identity) return row;
  return -1;
}

QSqlQuery& TLiveQuery::Statement(std::unique_ptr<QSqlQuery>& statement, bool insert) {
  // Each statement is prepared once and kept in FInsert or FUpdate; Open, Refresh and Close reset
  // both because the column list may change. For columns a and b of T: INSERT INTO "T" ("a","b")
  // VALUES (?,?) or UPDATE "T" SET "a" = ?,"b" = ? WHERE rowid = ? plus the key terms.
  if (!statement) {
    QStringList names, marks;
    for (int c : WrittenColumns()) {
      names.append(TDatabase::Quoted(FFields[c].Name) + (insert ? QString() : QStringLiteral(" = ?")));
      marks.append(QStringLiteral("?"));
    }
    const QString table = TDatabase::Quoted(FTable);
    const QString sql = insert ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','))
                               : QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, names.join(','), RowCondition());
    auto prepared = std::make_unique<QSqlQuery>(FDatabase.Connection());
    Check(*prepared, prepared->prepare(sql));
    statement = std::move(prepared);
  }
  return *statement;
}

void TLiveQuery::Open() {
  // Only a whole SELECT * over one plain table name, quoted or not, with an optional semicolon is
  // accepted; anything else throws before the model is touched.
  static const QRegularExpression select(QStringLiteral(R"re(^\s*SELECT\s+\*\s+FROM\s+"?([A-Za-z_][A-Za-z0-9_]*)"?\s*;?\s*$)re"),
                                         QRegularExpression::CaseInsensitiveOption);
  const auto match = select.match(SQL);
  if (!match.hasMatch()) Fail(QStringLiteral("Die Abfrage »%1« wird nicht unterstützt.").arg(SQL));
  FInsert.reset();
  FUpdate.reset();
  beginResetModel();
  FState = TState::Inactive;
  FRows.clear();
  FRecNo = -1;
  try {
    FTable = match.captured(1);
    Load();
  } catch (...) {
    // After a failed load the query stays inactive with no fields, and the reset is ended before
    // rethrowing so that views are not left inside a reset.
    FFields.clear();
    endResetModel();
    throw;
  }
  FState = TState::Browse;
  EndReset(FRows.empty() ? -1 : 0);
}

// The current row is set before the views hear of the new rows, so that a view that follows it
// finds the new one.
void TLiveQuery::EndReset(int current) {
  FRecNo = current;
  endResetModel();
  emit CurrentRowChanged(FRecNo);
}

void TLiveQuery::Load() {
  if (!FDatabase.TableExists(FTable)) Fail(QStringLiteral("Die Tabelle »%1« existiert nicht.").arg(FTable));
  FFields.clear();
  FFieldIndex.clear();
  FKey.clear();
  QSqlQuery info(FDatabase.Connection());
  Check(info, info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(TDatabase::Quoted(FTable))));
  QMap<int, int> key;  // position in the primary key -> column
  while (info.next()) {
    const QString name = info.value(1).toString();
    // Column 5 of table_info is the column's position in the primary key (0 when it is not part of
    // it); the map sorts key columns by that position. Column 1 is the name, column 2 the declared
    // type.
    if (const int position = info.value(5).toInt(); position > 0) key.insert(position, int(FFields.size()));
    // Names are indexed in lower case, so every lookup by field name ignores case.
    FFieldIndex.insert(name.toLower(), int(FFields.size()));
    FFields.append(FieldFromDeclaredType(name, info.value(2).toString()));
  }
  FKey = key.values();
  QSqlQuery rows(FDatabase.Connection());
  rows.setForwardOnly(true);
  Check(rows, rows.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(TDatabase::Quoted(FTable))));
  const int columns = int(FFields.size());
  while (rows.next()) {
    TRow row;
    row.RowId = rows.value(0).toLongLong();
    row.Values.reserve(columns);
    // rowid is result value 0, so table column c is value c + 1.
    for (int c = 0; c < columns; ++c) row.Values.append(FromStorage(FFields[c], rows.value(c + 1)));
    FRows.push_back(std::move(row));
  }
}

void TLiveQuery::Refresh() {
  CheckActive();
  // A pending edit is posted first; if that throws, nothing has been reloaded.
  FinishEditing();
  const QVariantList identity = FRecNo >= 0 ? RowIdentity(FRows[FRecNo]) : QVariantList();
  const int place = FRecNo;
  auto fields = FFields;
  auto fieldIndex = FFieldIndex;
  auto keyColumns = FKey;
  // The old fields, key and rows are kept so that a failed reload can restore them; the move
  // leaves FRows empty.
  auto rows = std::move(FRows);
  FInsert.reset();
  FUpdate.reset();
  beginResetModel();
  FRows.clear();
  try {
    Load();
  } catch (...) {
    // The rows read before stay.
    FFields = fields;
    FFieldIndex = fieldIndex;
    FKey = keyColumns;
    FRows = std::move(rows);
    endResetModel();
    throw;
  }
  // The former current record is found again by rowid and key; if it is gone, the same position is
  // kept within the new count. Example: row 7 was current and 5 rows remain, so row 4 becomes
  // current.
  int row = identity.isEmpty() ? -1 : RowOfIdentity(identity);
  if (row < 0 && !FRows.empty()) row = std::clamp(place, 0, RecordCount() - 1);
  EndReset(row);
}

void TLiveQuery::Close() {
  FInsert.reset();
  FUpdate.reset();
  beginResetModel();
  FState = TState::Inactive;
  FRows.clear();
  FFields.clear();
  FFieldIndex.clear();
  FKey.clear();
  FBuffer.clear();
  EndReset(-1);
}

void TLiveQuery::CheckActive() const {
  if (FState == TState::Inactive) Fail(QStringLiteral("Die Abfrage ist nicht geöffnet."));
}

void TLiveQuery::CheckCurrentRow() const {
  CheckActive();
  if (FRecNo < 0) Fail(QStringLiteral("Es ist kein Datensatz ausgewählt."));
}

void TLiveQuery::SetCurrent(int row) {
  // No signal is sent when the row does not change.
  if (row == FRecNo) return;
  FRecNo = row;
  emit CurrentRowChanged(row);
}

void TLiveQuery::SetRecNo(int row) {
  CheckActive();
  FinishEditing();
  // The message counts rows from 1.
  if (row < 0 || row >= RecordCount()) Fail(QStringLiteral("Datensatz %1 existiert nicht.").arg(row + 1));
  SetCurrent(row);
}

bool TLiveQuery::Locate(const QString& field, const QVariant& value) {
  CheckActive();
  const int column = CheckedField(field);
  // The wanted value is converted as SetValue would convert it, so the text "5" finds the integer
  // 5; a value that does not convert throws.
  const QVariant wanted = Converted(FFields[column], value);
  for (int row = 0; row < RecordCount(); ++row) {
    // Only the loaded rows are compared, not the edit buffer; a pending edit is posted only once a
    // match is found.
    if (FRows[row].Values[column] == wanted) {
      FinishEditing();
      SetCurrent(row);
      return true;
    }
  }
  return false;
}

void TLiveQuery::FinishEditing() {
  // Moving to another row or starting a new one posts a pending edit instead of dropping it.
  if (FState == TState::Insert || FState == TState::Edit) Post();
}

void TLiveQuery::StartNewRow() {
  CheckActive();
  FinishEditing();
  // The buffer starts with every field null; OnNewRecord may then set defaults.
  FBuffer = QVariantList(FFields.size());
  FState = TState::Insert;
  if (OnNewRecord) OnNewRecord(*this);
}

// Insert and Append behave the same: a posted new row is always added at the end.
void TLiveQuery::Insert() { StartNewRow(); }

void TLiveQuery::Append() { StartNewRow(); }

void TLiveQuery::Edit() {
  CheckCurrentRow();
  // A second Edit keeps the changes already in the buffer.
  if (FState == TState::Edit) return;
  FinishEditing();
  FBuffer = FRows[FRecNo].Values;
  FState = TState::Edit;
}

QVariantList TLiveQuery::Stored(const QVariantList& values) const {
  QVariantList stored;
  stored.reserve(values.size());
  for (int c = 0; c < FFields.size(); ++c) stored.append(ToStorage(FFields[c], values[c]));
  return stored;
}

void TLiveQuery::Post() {
  CheckActive();
  if (FState == TState::Browse) return;
  const bool inserting = FState == TState::Insert;
  // Values are bound in placeholder order: the written columns first, then for an update the row
  // identity of RowCondition.
  QSqlQuery& query = inserting ? Statement(FInsert, true) : Statement(FUpdate, false);
  int bound = 0;
  const QVariantList stored = Stored(FBuffer);
  for (int c : WrittenColumns()) query.bindValue(bound++, stored[c]);
  if (!inserting)
    for (const QVariant& value : RowIdentity(FRows[FRecNo])) query.bindValue(bound++, value);
  Check(query, query.exec());
  // No row changed means rowid and key no longer match a row in the file. The throw leaves the
  // state and buffer as they are, so Cancel can discard the edit.
  if (!inserting && query.numRowsAffected() == 0) throw TRecordGoneError();
  if (FState == TState::Insert) {
    const int row = RecordCount();
    beginInsertRows({}, row, row);
    // The new row's rowid comes from lastInsertId; the row and the current position change inside
    // the insert notification, before CurrentRowChanged is sent.
    FRows.push_back({query.lastInsertId().toLongLong(), FBuffer});
    FState = TState::Browse;
    FRecNo = row;
    endInsertRows();
    emit CurrentRowChanged(row);
  } else {
    FRows[FRecNo].Values = FBuffer;
    FState = TState::Browse;
    // The whole row is reported changed, since any of its columns may have been set.
    emit dataChanged(index(FRecNo, 0), index(FRecNo, columnCount() - 1));
  }
  FBuffer.clear();
}

void TLiveQuery::Cancel() {
  // Nothing was written yet, so dropping the buffer undoes the edit; in Browse state Cancel does
  // nothing.
  if (FState == TState::Insert || FState == TState::Edit) {
    FState = TState::Browse;
    FBuffer.clear();
  }
}

void TLiveQuery::Delete() {
  // A new row that was never posted exists only in the buffer, so it is just dropped.
  if (FState == TState::Insert) {
    Cancel();
    return;
  }
  Cancel();
  CheckCurrentRow();
  // A row that is no longer in the file is dropped all the same: it is gone, as asked.
  FDatabase.Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(TDatabase::Quoted(FTable), RowCondition()),
                 RowIdentity(FRows[FRecNo]));
  const int row = FRecNo;
  beginRemoveRows({}, row, row);
  FRows.erase(FRows.begin() + row);
  // The next row takes the deleted one's place, or the new last row when the last was deleted:
  // deleting index 4 of five rows makes index 3 current, deleting index 2 keeps index 2.
  FRecNo = FRows.empty() ? -1 : std::min(row, RecordCount() - 1);
  endRemoveRows();
  emit CurrentRowChanged(FRecNo);
}

int TLiveQuery::FieldIndex(const QString& name) const { return FFieldIndex.value(name.toLower(), -1); }

int TLiveQuery::CheckedField(const QString& name) const {
  const int column = FieldIndex(name);
  if (column < 0) Fail(QStringLiteral("Feld »%1« nicht gefunden.").arg(name));
  return column;
}

QVariant TLiveQuery::Value(const QString& field) const {
  CheckActive();
  const int column = CheckedField(field);
  // While editing, the value comes from the buffer, which also works for an unposted new row with
  // no current record.
  if (FState == TState::Insert || FState == TState::Edit) return FBuffer[column];
  CheckCurrentRow();
  return FRows[FRecNo].Values[column];
}

// Reads the loaded rows directly, without a state check and ignoring the edit buffer.
QVariant TLiveQuery::Value(int row, int column) const { return FRows.at(row).Values.at(column); }

QVariant TLiveQuery::Converted(const TFieldDef& field, const QVariant& value) const {
  // Null stays null, and blank text is null for every kind but text, so clearing a number field
  // stores NULL.
  if (!value.isValid() || value.isNull()) return {};
  const bool isText = value.typeId() == QMetaType::QString;
  const QString text = isText ? value.toString().trimmed() : QString();
  if (isText && text.isEmpty() && field.Kind != TFieldKind::Text) return {};
  bool ok = true;
  switch (field.Kind) {
    // Text is cut to the field width but not trimmed.
    case TFieldKind::Text: return CutToWidth(value.toString(), field.Width);
    case TFieldKind::Integer: {
      // Text is trimmed before it is parsed: " 12 " gives 12, while "1,5" fails for a float field.
      const int number = isText ? text.toInt(&ok) : value.toInt(&ok);
      if (!ok) Fail(QStringLiteral("»%1« ist kein gültiger Ganzzahlwert für das Feld »%2«.").arg(value.toString(), field.Name));
      return number;
    }
    case TFieldKind::Float: {
      const double number = isText ? text.toDouble(&ok) : value.toDouble(&ok);
      if (!ok) Fail(QStringLiteral("»%1« ist kein gültiger Gleitkommawert für das Feld »%2«.").arg(value.toString(), field.Name));
      return number;
    }
    // Any value converts to a boolean without failing.
    case TFieldKind::Boolean: return value.toBool();
    case TFieldKind::DateTime: {
      const QDateTime moment = isText ? QDateTime::fromString(text, Qt::ISODateWithMs) : value.toDateTime();
      if (!moment.isValid()) Fail(QStringLiteral("»%1« ist kein gültiger Zeitstempel für das Feld »%2«.").arg(value.toString(), field.Name));
      return moment;
    }
  }
  return {};
}

void TLiveQuery::SetValue(const QString& field, const QVariant& value) {
  CheckActive();
  if (FState != TState::Insert && FState != TState::Edit) Fail(QStringLiteral("Der Datensatz wird nicht bearbeitet."));
  const int column = CheckedField(field);
  // Only the buffer changes; nothing reaches the file before Post.
  FBuffer[column] = Converted(FFields[column], value);
}

void TLiveQuery::SetEditableFields(const QStringList& fields) {
  FEditable.clear();
  // Names that are not fields are ignored, and the set replaces the previous one.
  for (const QString& field : fields)
    if (const int column = FieldIndex(field); column >= 0) FEditable.insert(column);
}

int TLiveQuery::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RecordCount(); }

int TLiveQuery::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FFields.size()); }

QVariant TLiveQuery::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= RecordCount() || index.column() >= columnCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return FRows[index.row()].Values[index.column()];
}

QVariant TLiveQuery::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
  return FFields[section].Name;
}

Qt::ItemFlags TLiveQuery::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && FEditable.contains(index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TLiveQuery::setData(const QModelIndex& index, const QVariant& value, int role) {
  // A view's edit runs as move, Edit, SetValue and Post, so the move may first post another row's
  // pending edit. A failure cancels the edit and emits EditFailed, saying whether the row was
  // gone, instead of throwing into Qt.
  if (role != Qt::EditRole || !index.isValid() || !FEditable.contains(index.column())) return false;
  try {
    SetRecNo(index.row());
    Edit();
    SetValue(FFields[index.column()].Name, value);
    Post();
    return true;
  } catch (const TDatabaseError& error) {
    Cancel();
    FLastError = error.Message();
    emit EditFailed(FLastError, dynamic_cast<const TRecordGoneError*>(&error) != nullptr);
    return false;
  }
}
