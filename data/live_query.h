// TLiveQuery: an editable result set over one table of a TDatabase, with a current row, and at
// the same time the Qt model of that result set for a grid (one column per field, headers are
// the field names).
//
//   TLiveQuery qry(db);
//   qry.SQL = "SELECT * FROM Searches";
//   qry.OnNewRecord = [](TLiveQuery& q) { q.SetValue("Id", CreateGuidString()); };
//   qry.Open();
//   qry.Append(); qry.SetValue("Txt", "Laptops"); qry.Post();      // insert
//   if (qry.Locate("Id", id)) { qry.Edit(); ...; qry.Post(); }     // edit
//   qry.Delete();                                                   // the current row
//
// Values are typed by the column's declared type: QString for CHAR(n) (cut to n characters when
// stored), int for INTEGER, double for FLOAT, bool for BOOLEAN, QDateTime (local) for TIMESTAMP;
// a null is an invalid QVariant. SetValue converts texts and throws TDatabaseError with a German
// message for a text that is no number or date; an empty text sets null. Field names are
// compared without regard to case. Every failure throws TDatabaseError; the model functions
// catch it, keep it in LastError() and report it through EditFailed.
//
// A row is written and deleted by its row number together with its key (the table's primary
// key), so that a row another program deleted is never confused with a new row that took over
// its number: an edit of a row that is no longer in the file throws TRecordGoneError, a delete
// of such a row just drops it. Refresh() reads the rows anew from the file.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "data/database.h"
#include "data/table_statement.h"

class QSqlQuery;

class TLiveQuery : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class TState { Inactive, Browse, Insert, Edit };

  explicit TLiveQuery(TDatabase& database, QObject* parent = nullptr);
  ~TLiveQuery() override;

  QString SQL;  // "SELECT * FROM <table>"
  // The columns this program knows and writes (set before Open); empty: every column. Other
  // columns, added by a newer program, keep their values and get their defaults in new rows.
  QStringList KnownFields;
  // Runs when a new row is started by Insert or Append, before the caller fills it.
  std::function<void(TLiveQuery&)> OnNewRecord;

  void Open();
  void Close();
  // Reads the rows anew; the current row stays on the same row where the file still has it,
  // else on the row at its place. A row being edited is posted first.
  void Refresh();
  bool Active() const { return FState != TState::Inactive; }
  TState State() const { return FState; }
  QString TableName() const { return FTable; }
  TDatabase& Database() const { return FDatabase; }

  int RecordCount() const { return int(FRows.size()); }
  bool IsEmpty() const { return FRows.empty(); }
  // The current row, -1 when there is none.
  int RecNo() const { return FRecNo; }
  void SetRecNo(int row);
  // Makes the first row whose field holds `value` the current one; false (position unchanged)
  // when there is none.
  bool Locate(const QString& field, const QVariant& value);

  void Insert();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();

  const QList<TFieldDef>& Fields() const { return FFields; }
  int FieldIndex(const QString& name) const;  // -1 when the table has no such field
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
  // The value of the row being edited, else of the current row; throws for an unknown field.
  QVariant Value(const QString& field) const;
  QVariant Value(int row, int column) const;
  void SetValue(const QString& field, const QVariant& value);

  // The model: which fields a grid may edit in place (a change is posted at once).
  void SetEditableFields(const QStringList& fields);
  QString LastError() const { return FLastError; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void CurrentRowChanged(int row);
  // A value a grid edited in place could not be stored (the message is German); recordGone: the
  // row is no longer in the file.
  void EditFailed(const QString& message, bool recordGone);

 private:
  struct TRow {
    qint64 RowId = 0;
    QVariantList Values;
  };

  void CheckActive() const;
  void CheckCurrentRow() const;
  void FinishEditing();
  void StartNewRow();
  int CheckedField(const QString& name) const;
  QVariant Converted(const TFieldDef& field, const QVariant& value) const;
  QVariantList Stored(const QVariantList& values) const;
  void Load();
  void SetCurrent(int row);
  void EndReset(int current);
  QSqlQuery& Statement(std::unique_ptr<QSqlQuery>& statement, bool insert);
  QList<int> WrittenColumns() const;
  QString RowCondition() const;
  QVariantList RowIdentity(const TRow& row) const;
  int RowOfIdentity(const QVariantList& identity) const;

  TDatabase& FDatabase;
  TState FState = TState::Inactive;
  QString FTable;
  QList<TFieldDef> FFields;
  QHash<QString, int> FFieldIndex;  // lower-case name -> column
  QList<int> FKey;                  // the columns of the primary key
  std::vector<TRow> FRows;
  int FRecNo = -1;
  QVariantList FBuffer;
  QSet<int> FEditable;
  QString FLastError;
  // The insert and update statements, prepared once per Open.
  std::unique_ptr<QSqlQuery> FInsert, FUpdate;
};
