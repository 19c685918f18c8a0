#include "data/live_query.h"

#include "data/database_error_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kTimestampFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

[[noreturn]] void Fail(const QString& message) { throw TDatabaseError(message); }

void Check(QSqlQuery& query, bool ok) {
  if (!ok) Fail(QStringLiteral("Datenbankfehler: %1").arg(DatabaseErrorReason(query.lastError())));
}

// A text cut to `width` characters (code points; a surrogate pair is never split).
QString CutToWidth(const QString& text, int width) {
  if (width <= 0 || text.size() <= width) return text;
  int characters = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    if (++characters == width) return text.left(i + 1);
  }
  return text;
}

QVariant FromStorage(const TFieldDef& field, const QVariant& stored) {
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

QSqlQuery& TLiveQuery::Statement(std::unique_ptr<QSqlQuery>& statement, bool insert) {
  if (!statement) {
    QStringList names, marks;
    for (const TFieldDef& field : FFields) {
      names.append(TDatabase::Quoted(field.Name) + (insert ? QString() : QStringLiteral(" = ?")));
      marks.append(QStringLiteral("?"));
    }
    const QString table = TDatabase::Quoted(FTable);
    const QString sql = insert ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','))
                               : QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, names.join(','));
    auto prepared = std::make_unique<QSqlQuery>(FDatabase.Connection());
    Check(*prepared, prepared->prepare(sql));
    statement = std::move(prepared);
  }
  return *statement;
}

void TLiveQuery::Open() {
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
    FFields.clear();
    endResetModel();
    throw;
  }
  FState = TState::Browse;
  endResetModel();
  SetCurrent(FRows.empty() ? -1 : 0);
}

void TLiveQuery::Load() {
  if (!FDatabase.TableExists(FTable)) Fail(QStringLiteral("Die Tabelle »%1« existiert nicht.").arg(FTable));
  FFields.clear();
  FFieldIndex.clear();
  QSqlQuery info(FDatabase.Connection());
  Check(info, info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(TDatabase::Quoted(FTable))));
  while (info.next()) {
    const QString name = info.value(1).toString();
    FFieldIndex.insert(name.toLower(), int(FFields.size()));
    FFields.append(FieldFromDeclaredType(name, info.value(2).toString()));
  }
  QSqlQuery rows(FDatabase.Connection());
  rows.setForwardOnly(true);
  Check(rows, rows.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(TDatabase::Quoted(FTable))));
  const int columns = int(FFields.size());
  while (rows.next()) {
    TRow row;
    row.RowId = rows.value(0).toLongLong();
    row.Values.reserve(columns);
    for (int c = 0; c < columns; ++c) row.Values.append(FromStorage(FFields[c], rows.value(c + 1)));
    FRows.push_back(std::move(row));
  }
}

void TLiveQuery::Close() {
  FInsert.reset();
  FUpdate.reset();
  beginResetModel();
  FState = TState::Inactive;
  FRows.clear();
  FFields.clear();
  FFieldIndex.clear();
  FBuffer.clear();
  endResetModel();
  SetCurrent(-1);
}

void TLiveQuery::CheckActive() const {
  if (FState == TState::Inactive) Fail(QStringLiteral("Die Abfrage ist nicht geöffnet."));
}

void TLiveQuery::CheckCurrentRow() const {
  CheckActive();
  if (FRecNo < 0) Fail(QStringLiteral("Es ist kein Datensatz ausgewählt."));
}

void TLiveQuery::SetCurrent(int row) {
  if (row == FRecNo) return;
  FRecNo = row;
  emit CurrentRowChanged(row);
}

void TLiveQuery::SetRecNo(int row) {
  CheckActive();
  FinishEditing();
  if (row < 0 || row >= RecordCount()) Fail(QStringLiteral("Datensatz %1 existiert nicht.").arg(row + 1));
  SetCurrent(row);
}

bool TLiveQuery::Locate(const QString& field, const QVariant& value) {
  CheckActive();
  const int column = CheckedField(field);
  const QVariant wanted = Converted(FFields[column], value);
  for (int row = 0; row < RecordCount(); ++row) {
    if (FRows[row].Values[column] == wanted) {
      FinishEditing();
      SetCurrent(row);
      return true;
    }
  }
  return false;
}

void TLiveQuery::FinishEditing() {
  if (FState == TState::Insert || FState == TState::Edit) Post();
}

void TLiveQuery::StartNewRow() {
  CheckActive();
  FinishEditing();
  FBuffer = QVariantList(FFields.size());
  FState = TState::Insert;
  if (OnNewRecord) OnNewRecord(*this);
}

void TLiveQuery::Insert() { StartNewRow(); }

void TLiveQuery::Append() { StartNewRow(); }

void TLiveQuery::Edit() {
  CheckCurrentRow();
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
  QSqlQuery& query = inserting ? Statement(FInsert, true) : Statement(FUpdate, false);
  int bound = 0;
  for (const QVariant& value : Stored(FBuffer)) query.bindValue(bound++, value);
  if (!inserting) query.bindValue(bound, FRows[FRecNo].RowId);
  Check(query, query.exec());
  if (FState == TState::Insert) {
    const int row = RecordCount();
    beginInsertRows({}, row, row);
    FRows.push_back({query.lastInsertId().toLongLong(), FBuffer});
    endInsertRows();
    FState = TState::Browse;
    SetCurrent(row);
  } else {
    FRows[FRecNo].Values = FBuffer;
    FState = TState::Browse;
    emit dataChanged(index(FRecNo, 0), index(FRecNo, columnCount() - 1));
  }
  FBuffer.clear();
}

void TLiveQuery::Cancel() {
  if (FState == TState::Insert || FState == TState::Edit) {
    FState = TState::Browse;
    FBuffer.clear();
  }
}

void TLiveQuery::Delete() {
  if (FState == TState::Insert) {
    Cancel();
    return;
  }
  Cancel();
  CheckCurrentRow();
  FDatabase.Exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(TDatabase::Quoted(FTable)), {FRows[FRecNo].RowId});
  const int row = FRecNo;
  beginRemoveRows({}, row, row);
  FRows.erase(FRows.begin() + row);
  endRemoveRows();
  FRecNo = -1;
  SetCurrent(FRows.empty() ? -1 : std::min(row, RecordCount() - 1));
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
  if (FState == TState::Insert || FState == TState::Edit) return FBuffer[column];
  CheckCurrentRow();
  return FRows[FRecNo].Values[column];
}

QVariant TLiveQuery::Value(int row, int column) const { return FRows.at(row).Values.at(column); }

QVariant TLiveQuery::Converted(const TFieldDef& field, const QVariant& value) const {
  if (!value.isValid() || value.isNull()) return {};
  const bool isText = value.typeId() == QMetaType::QString;
  const QString text = isText ? value.toString().trimmed() : QString();
  if (isText && text.isEmpty() && field.Kind != TFieldKind::Text) return {};
  bool ok = true;
  switch (field.Kind) {
    case TFieldKind::Text: return CutToWidth(value.toString(), field.Width);
    case TFieldKind::Integer: {
      const int number = isText ? text.toInt(&ok) : value.toInt(&ok);
      if (!ok) Fail(QStringLiteral("»%1« ist kein gültiger Ganzzahlwert für das Feld »%2«.").arg(value.toString(), field.Name));
      return number;
    }
    case TFieldKind::Float: {
      const double number = isText ? text.toDouble(&ok) : value.toDouble(&ok);
      if (!ok) Fail(QStringLiteral("»%1« ist kein gültiger Gleitkommawert für das Feld »%2«.").arg(value.toString(), field.Name));
      return number;
    }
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
  FBuffer[column] = Converted(FFields[column], value);
}

void TLiveQuery::SetEditableFields(const QStringList& fields) {
  FEditable.clear();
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
    return false;
  }
}
