// TGridModel: the rows of a flat table model as the grid shows them: filtered, sorted and grouped
// into group rows that hold the data rows (a tree of at most one level per grouped column). It
// reads the source model's cells in place and keeps per column only what sorting, filtering and
// grouping need (raw values, display texts, sort ranks), built on first use.
#pragma once

#include <QAbstractItemModel>
#include <QLocale>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/grid/grid_column.h"
#include "widgets/grid/grid_filter.h"

class TGridModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TGridModel(QObject* parent = nullptr);
  ~TGridModel() override;

  void SetColumns(TGridColumns columns);
  const TGridColumns& Columns() const { return FColumns; }
  TGridColumn& Column(int column) { return FColumns[static_cast<size_t>(column)]; }
  int ColumnByName(const QString& name) const;

  // The table shown; nullptr shows nothing. Changes of the source's rows rebuild the view; changed
  // cells drop what was kept of their columns.
  void SetSource(QAbstractItemModel* source);
  QAbstractItemModel* Source() const { return FSource; }
  // Reads the source again: drops every kept value, filters, sorts and groups anew.
  void Reload();

  void SetLocale(const QLocale& locale);
  const QLocale& Locale() const { return FLocale; }

  // Sorting by one column (-1: none); grouped columns sort first, each in its own order.
  void SetSortColumn(int column, Qt::SortOrder order);
  int SortColumn() const { return FSortColumn; }
  Qt::SortOrder SortOrder() const { return FSortOrder; }
  Qt::SortOrder ColumnOrder(int column) const;  // of a grouped or the sorted column
  void SetGroupOrder(int column, Qt::SortOrder order);

  void SetGroupColumns(std::vector<int> columns);
  const std::vector<int>& GroupColumns() const { return FGroupColumns; }

  void SetColumnFilter(int column, TGridColumnFilter filter);
  const TGridColumnFilter& ColumnFilter(int column) const { return FFilters[static_cast<size_t>(column)]; }
  const std::vector<TGridColumnFilter>& Filters() const { return FFilters; }
  void ClearFilters();
  bool HasFilter() const;
  // The filter can be switched off without losing it.
  void SetFilterEnabled(bool enabled);
  bool FilterEnabled() const { return FFilterEnabled; }
  QString FilterSummary() const;

  // The source rows that pass the filter, in the order shown (groups one after the other).
  const std::vector<int>& VisibleRows() const { return FVisible; }
  int SourceRowCount() const;
  // The source row of a data row; -1 for group rows and invalid indexes.
  int SourceRow(const QModelIndex& index) const;
  bool IsGroupRow(const QModelIndex& index) const;
  int GroupLevel(const QModelIndex& index) const;  // 0 for the outermost groups
  // A stable key of a group row (its column values from the outermost level down).
  QString GroupKey(const QModelIndex& index) const;
  QModelIndex IndexOfGroupKey(const QString& key) const;
  // The model index (column 0) of a source row, invalid when it is filtered out.
  QModelIndex IndexOfSourceRow(int sourceRow) const;
  // The source row whose cell is being written by an in-place edit, -1 otherwise: a rebuild that
  // the edit causes keeps this row focused.
  int EditedSourceRow() const { return FEditedRow; }

  QVariant Raw(int sourceRow, int column) const;
  QString DisplayText(int sourceRow, int column) const;
  QModelIndex SourceIndex(int sourceRow, int column) const;

  // Distinct display texts of a column among the rows that pass the filters of the other
  // columns, in the column's sort order (dates: one entry per day).
  QStringList DistinctValues(int column) const;

  // A footer summary over the rows that pass the filter; an invalid variant when there is none.
  QVariant Summary(int column, TGridSummary kind) const;
  // Its display text (the value alone), and the value with the summary's name for the hint.
  QString SummaryText(int column, TGridSummary kind) const;
  QString SummaryHint(int column, TGridSummary kind) const;

  // QAbstractItemModel
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The cells of editable columns hand their value to the source model.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // After every rebuild of rows, groups or filter.
  void Rebuilt();

 private:
  struct TGroupNode;
  void Rebuild();
  void ResolveSourceColumns();
  void DropColumnCaches();
  void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  std::vector<int> FilteredRows(int skipColumn) const;
  const std::vector<double>& Ranks(int column) const;
  const std::vector<double>& DayRanks(int column) const;
  const std::vector<double>& GroupRanks(int column) const;
  void BuildGroups(TGroupNode& node, size_t level, size_t begin, size_t end);
  TGroupNode* NodeOf(const QModelIndex& groupIndex) const;
  QString GroupText(const TGroupNode& node) const;

  struct TColumnCache {
    std::vector<QVariant> Raw;
    std::vector<QString> Text;
    std::vector<double> Ranks, DayRanks;
    bool HasRaw = false, HasText = false, HasRanks = false, HasDayRanks = false;
  };

  TGridColumns FColumns;
  QPointer<QAbstractItemModel> FSource;
  std::vector<QMetaObject::Connection> FSourceConnections;
  std::vector<int> FSourceColumn;
  QLocale FLocale;
  int FSortColumn = -1;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
  std::vector<Qt::SortOrder> FGroupOrder;
  std::vector<int> FGroupColumns;
  std::vector<TGridColumnFilter> FFilters;
  bool FFilterEnabled = true;
  std::vector<int> FVisible;
  std::unique_ptr<TGroupNode> FRoot;
  mutable std::vector<TColumnCache> FCache;
  int FSourceRows = 0;
  int FEditedRow = -1;
};
