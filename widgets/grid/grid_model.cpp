/*
 * Presents the rows of a source model as a flat list or a tree of groups, under its own list of
 * grid columns. Each grid column is matched to a source column by field name. Source rows are
 * filtered through per-column matchers, then stable-sorted by the grouped columns and then the
 * sorted column into FVisible, and a tree of group nodes is laid over ranges of that list. Raw
 * values, texts and numeric ranks are cached per column on first use and dropped on reload or when
 * the source data changes. Every setter for filters, sorting or grouping ends in Rebuild, which
 * resets the model and emits Rebuilt. Each index carries its parent group node as the internal
 * pointer.
 */
#include "widgets/grid/grid_model.h"

#include <QCollator>
#include <QFont>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "widgets/grid/grid_format.h"
#include "widgets/grid/grid_texts.h"

// A node's children are either its subgroups or, when Groups is empty, the leaf rows Begin..End of
// FVisible. The root without grouping has no Groups and spans the whole list.
struct TGridModel::TGroupNode {
  TGroupNode* Parent = nullptr;
  int Row = 0;      // row under the parent
  int Column = -1;  // grid column grouped at this level
  int FirstRow = 0; // the first source row of the group, for its value
  size_t Begin = 0, End = 0;  // range of VisibleRows
  std::vector<std::unique_ptr<TGroupNode>> Groups;
};

namespace {

// Minus infinity sorts blanks before every value in ascending order. It also compares equal to
// itself, so all blanks fall into one group.
constexpr double kBlankRank = -std::numeric_limits<double>::infinity();

// NaN compares unequal to everything, including itself, which would break both the sort comparator
// and the equality run in BuildGroups.
double RankOrBlank(double d) { return std::isnan(d) ? kBlankRank : d; }

}  // namespace

TGridModel::TGridModel(QObject* parent) : QAbstractItemModel(parent), FRoot(std::make_unique<TGroupNode>()) {}

TGridModel::~TGridModel() = default;

// Filters, group orders, grouping and sort are all indexed by column position, so they are reset
// along with the columns. Rebuild then runs its own reset after this one.
void TGridModel::SetColumns(TGridColumns columns) {
  beginResetModel();
  FColumns = std::move(columns);
  FFilters.assign(FColumns.size(), {});
  FGroupOrder.assign(FColumns.size(), Qt::AscendingOrder);
  FGroupColumns.clear();
  FSortColumn = -1;
  ResolveSourceColumns();
  FCache.assign(FColumns.size(), {});
  endResetModel();
  Rebuild();
}

int TGridModel::ColumnByName(const QString& name) const {
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].Name == name) return static_cast<int>(i);
  return -1;
}

// Structural changes in the source reload everything. Plain data changes go through
// SourceDataChanged, which can avoid a rebuild. A null source still reloads, which leaves the
// model empty.
void TGridModel::SetSource(QAbstractItemModel* source) {
  for (const auto& c : FSourceConnections) disconnect(c);
  FSourceConnections.clear();
  FSource = source;
  if (source) {
    auto reload = [this] { Reload(); };
    FSourceConnections = {
        connect(source, &QAbstractItemModel::modelReset, this, reload),
        connect(source, &QAbstractItemModel::rowsInserted, this, reload),
        connect(source, &QAbstractItemModel::rowsRemoved, this, reload),
        connect(source, &QAbstractItemModel::layoutChanged, this, reload),
        connect(source, &QAbstractItemModel::dataChanged, this, &TGridModel::SourceDataChanged),
    };
  }
  Reload();
}

void TGridModel::Reload() {
  ResolveSourceColumns();
  DropColumnCaches();
  Rebuild();
}

void TGridModel::SetLocale(const QLocale& locale) {
  FLocale = locale;
  Reload();
}

// The field name comes from GridFieldRole, or from the display header when that is empty, and is
// compared case-insensitively. The first matching source column wins. Computed columns are never
// mapped and keep -1.
void TGridModel::ResolveSourceColumns() {
  FSourceColumn.assign(FColumns.size(), -1);
  FSourceRows = FSource ? FSource->rowCount() : 0;
  if (!FSource) return;
  const int count = FSource->columnCount();
  for (int s = 0; s < count; ++s) {
    QString field = FSource->headerData(s, Qt::Horizontal, GridFieldRole).toString();
    if (field.isEmpty()) field = FSource->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
    for (size_t c = 0; c < FColumns.size(); ++c)
      if (FSourceColumn[c] < 0 && !FColumns[c].Computed && FColumns[c].Field.compare(field, Qt::CaseInsensitive) == 0) FSourceColumn[c] = s;
  }
}

void TGridModel::DropColumnCaches() {
  FCache.assign(FColumns.size(), {});
}

// Computed columns are always treated as touched, since the code cannot tell which source columns
// they read. Unmapped columns have -1, which lies left of any valid range, so they are skipped.
// Each touched column loses its cache. If a touched column sorts, filters or groups, rows may
// move, so the tree is rebuilt.
void TGridModel::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
  bool affectsRows = false;
  for (size_t c = 0; c < FColumns.size(); ++c) {
    const int s = FSourceColumn[c];
    if (!FColumns[c].Computed && (s < topLeft.column() || s > bottomRight.column())) continue;
    FCache[c] = {};
    if (static_cast<int>(c) == FSortColumn || !FFilters[c].IsEmpty() ||
        std::find(FGroupColumns.begin(), FGroupColumns.end(), static_cast<int>(c)) != FGroupColumns.end())
      affectsRows = true;
  }
  if (affectsRows) {
    Rebuild();
    return;
  }
  // The range of a multi-row change is not mapped through the sort, so the whole table is marked
  // changed instead.
  if (rowCount() == 0) return;
  // A change within one source row repaints that row only: telling the view that every cell
  // changed makes it walk all rows, which a table of 10,000 rows feels at every picture.
  if (topLeft.row() == bottomRight.row()) {
    const QModelIndex at = IndexOfSourceRow(topLeft.row());
    if (at.isValid()) emit dataChanged(at.siblingAtColumn(0), at.siblingAtColumn(columnCount() - 1));
    return;
  }
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The sort direction is copied into the column's group order, so grouping by the sorted column
// keeps the same direction. ColumnOrder reads it back either way.
void TGridModel::SetSortColumn(int column, Qt::SortOrder order) {
  FSortColumn = column;
  FSortOrder = order;
  if (column >= 0) FGroupOrder[static_cast<size_t>(column)] = order;
  Rebuild();
}

Qt::SortOrder TGridModel::ColumnOrder(int column) const {
  return column == FSortColumn ? FSortOrder : FGroupOrder[static_cast<size_t>(column)];
}

void TGridModel::SetGroupOrder(int column, Qt::SortOrder order) {
  FGroupOrder[static_cast<size_t>(column)] = order;
  if (column == FSortColumn) FSortOrder = order;
  Rebuild();
}

void TGridModel::SetGroupColumns(std::vector<int> columns) {
  FGroupColumns = std::move(columns);
  Rebuild();
}

void TGridModel::SetColumnFilter(int column, TGridColumnFilter filter) {
  FFilters[static_cast<size_t>(column)] = std::move(filter);
  Rebuild();
}

void TGridModel::ClearFilters() {
  FFilters.assign(FColumns.size(), {});
  Rebuild();
}

bool TGridModel::HasFilter() const {
  return std::any_of(FFilters.begin(), FFilters.end(), [](const TGridColumnFilter& f) { return !f.IsEmpty(); });
}

void TGridModel::SetFilterEnabled(bool enabled) {
  FFilterEnabled = enabled;
  Rebuild();
}

QString TGridModel::FilterSummary() const { return GridFilterSummary(FColumns, FFilters); }

int TGridModel::SourceRowCount() const { return FSourceRows; }

QModelIndex TGridModel::SourceIndex(int sourceRow, int column) const {
  const int s = FSourceColumn[static_cast<size_t>(column)];
  return FSource && s >= 0 ? FSource->index(sourceRow, s) : QModelIndex();
}

// The lookup order is the filled cache first, then the Computed callback, then the source's
// GridRawRole falling back to EditRole. An unmapped column gives an invalid QVariant.
QVariant TGridModel::Raw(int sourceRow, int column) const {
  TColumnCache& cache = FCache[static_cast<size_t>(column)];
  if (cache.HasRaw) return cache.Raw[static_cast<size_t>(sourceRow)];
  if (const TGridColumn& col = FColumns[static_cast<size_t>(column)]; col.Computed) return col.Computed(sourceRow);
  const QModelIndex i = SourceIndex(sourceRow, column);
  if (!i.isValid()) return {};
  QVariant v = i.data(GridRawRole);
  return v.isValid() ? v : i.data(Qt::EditRole);
}

QString TGridModel::DisplayText(int sourceRow, int column) const {
  const TGridColumn& col = FColumns[static_cast<size_t>(column)];
  // Custom columns skip the text cache and formatting and show the source's own display text.
  if (col.Kind == TGridKind::Custom) return SourceIndex(sourceRow, column).data(Qt::DisplayRole).toString();
  TColumnCache& cache = FCache[static_cast<size_t>(column)];
  if (cache.HasText) return cache.Text[static_cast<size_t>(sourceRow)];
  return GridDisplayText(col, Raw(sourceRow, column), FLocale);
}

// Ranks turn each source row's value into a double so that sorting and grouping only compare
// numbers. Text columns, and non-custom columns with ValueNames, rank by case-insensitive locale
// collation: equal keys share a rank and empty texts stay blank. For example, "b", "A", "a", ""
// rank 1, 0, 0, blank. Other kinds use GridNumberKey, with NaN turned into blank. Ranks stay
// cached until the column's cache is dropped.
const std::vector<double>& TGridModel::Ranks(int column) const {
  TColumnCache& cache = FCache[static_cast<size_t>(column)];
  if (cache.HasRanks) return cache.Ranks;
  const TGridColumn& col = FColumns[static_cast<size_t>(column)];
  const size_t n = static_cast<size_t>(FSourceRows);
  cache.Ranks.assign(n, kBlankRank);
  const bool byText = col.Kind == TGridKind::Text || (!col.ValueNames.empty() && col.Kind != TGridKind::Custom);
  if (byText) {
    QCollator collator(FLocale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::vector<QString> texts(n);
    std::vector<int> order;
    order.reserve(n);
    for (size_t r = 0; r < n; ++r) {
      texts[r] = DisplayText(static_cast<int>(r), column);
      if (!texts[r].isEmpty()) order.push_back(static_cast<int>(r));
    }
    // Sort keys are built once per row so the comparator does not collate strings again on every
    // comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    for (size_t r = 0; r < n; ++r) keys.push_back(collator.sortKey(texts[r]));
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0; });
    double rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      if (i > 0 && keys[static_cast<size_t>(order[i - 1])].compare(keys[static_cast<size_t>(order[i])]) != 0) ++rank;
      cache.Ranks[static_cast<size_t>(order[i])] = rank;
    }
  } else {
    for (size_t r = 0; r < n; ++r) cache.Ranks[r] = RankOrBlank(GridNumberKey(col, Raw(static_cast<int>(r), column)));
  }
  cache.HasRanks = true;
  return cache.Ranks;
}

// Date-time values are ranked by day number only, so rows on the same day group together whatever
// their time.
const std::vector<double>& TGridModel::DayRanks(int column) const {
  TColumnCache& cache = FCache[static_cast<size_t>(column)];
  if (cache.HasDayRanks) return cache.DayRanks;
  const size_t n = static_cast<size_t>(FSourceRows);
  cache.DayRanks.assign(n, kBlankRank);
  for (size_t r = 0; r < n; ++r) {
    const QVariant raw = Raw(static_cast<int>(r), column);
    if (!IsGridBlank(raw)) cache.DayRanks[r] = static_cast<double>(GridDayNumber(raw));
  }
  cache.HasDayRanks = true;
  return cache.DayRanks;
}

const std::vector<double>& TGridModel::GroupRanks(int column) const {
  return FColumns[static_cast<size_t>(column)].Kind == TGridKind::DateTime ? DayRanks(column) : Ranks(column);
}

// skipColumn leaves one column's own filter out, so DistinctValues can list the values that filter
// would hide while the other filters still apply. With filtering disabled, every source row
// passes.
std::vector<int> TGridModel::FilteredRows(int skipColumn) const {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(FSourceRows));
  std::vector<std::pair<int, TGridFilterMatcher>> matchers;
  if (FFilterEnabled) {
    for (size_t c = 0; c < FFilters.size(); ++c) {
      if (FFilters[c].IsEmpty() || static_cast<int>(c) == skipColumn) continue;
      TColumnCache& cache = FCache[c];
      // Filtering reads every row: keep the column's values and texts for the next keystroke.
      if (!cache.HasRaw && FColumns[c].Kind != TGridKind::Custom) {
        cache.Raw.resize(static_cast<size_t>(FSourceRows));
        for (int r = 0; r < FSourceRows; ++r) cache.Raw[static_cast<size_t>(r)] = Raw(r, static_cast<int>(c));
        cache.HasRaw = true;
      }
      if (!cache.HasText && FColumns[c].Kind != TGridKind::Custom) {
        cache.Text.resize(static_cast<size_t>(FSourceRows));
        for (int r = 0; r < FSourceRows; ++r) cache.Text[static_cast<size_t>(r)] = DisplayText(r, static_cast<int>(c));
        cache.HasText = true;
      }
      matchers.emplace_back(static_cast<int>(c), TGridFilterMatcher(FColumns[c], FFilters[c], FLocale));
    }
  }
  // A row is kept only when every active matcher accepts it. Checking stops at the first one that
  // rejects it.
  for (int r = 0; r < FSourceRows; ++r) {
    bool pass = true;
    for (const auto& [c, matcher] : matchers) {
      if (!matcher.Matches(Raw(r, c), DisplayText(r, c))) {
        pass = false;
        break;
      }
    }
    if (pass) rows.push_back(r);
  }
  return rows;
}

void TGridModel::Rebuild() {
  beginResetModel();
  FSourceRows = FSource ? FSource->rowCount() : 0;
  // FSourceRows is refreshed before filtering, since every per-row loop below runs up to it.
  FVisible = FilteredRows(-1);
  // Sort keys: the grouped columns (dates by day), then the sorted column.
  struct TKey {
    const std::vector<double>* Ranks;
    bool Descending;
  };
  std::vector<TKey> keys;
  for (int g : FGroupColumns) keys.push_back({&GroupRanks(g), ColumnOrder(g) == Qt::DescendingOrder});
  if (FSortColumn >= 0 && FColumns[static_cast<size_t>(FSortColumn)].Sortable)
    keys.push_back({&Ranks(FSortColumn), FSortOrder == Qt::DescendingOrder});
  if (!keys.empty()) {
    // The stable sort keeps source order among rows that tie on every key. For example, with
    // grouping on A ascending and sorting on B descending, rows compare by A's rank and then by
    // B's rank downwards.
    std::stable_sort(FVisible.begin(), FVisible.end(), [&keys](int a, int b) {
      for (const TKey& k : keys) {
        const double x = (*k.Ranks)[static_cast<size_t>(a)], y = (*k.Ranks)[static_cast<size_t>(b)];
        if (x == y) continue;
        return k.Descending ? x > y : x < y;
      }
      return false;
    });
  }
  // The old tree is replaced between beginResetModel and endResetModel, so views have already
  // dropped indexes that point into the old nodes.
  FRoot = std::make_unique<TGroupNode>();
  FRoot->Begin = 0;
  FRoot->End = FVisible.size();
  BuildGroups(*FRoot, 0, 0, FVisible.size());
  endResetModel();
  emit Rebuilt();
}

// This relies on FVisible already being sorted by the group keys, so equal ranks sit next to each
// other. Each run of equal rank in begin..end becomes one group, split again by the next grouped
// column. For example, ranks 5,5,7 from start give groups [start,start+2) and [start+2,start+3).
void TGridModel::BuildGroups(TGroupNode& node, size_t level, size_t begin, size_t end) {
  if (level >= FGroupColumns.size()) return;
  const int column = FGroupColumns[level];
  const std::vector<double>& ranks = GroupRanks(column);
  size_t start = begin;
  while (start < end) {
    const double key = ranks[static_cast<size_t>(FVisible[start])];
    size_t stop = start + 1;
    while (stop < end && ranks[static_cast<size_t>(FVisible[stop])] == key) ++stop;
    auto group = std::make_unique<TGroupNode>();
    group->Parent = &node;
    group->Row = static_cast<int>(node.Groups.size());
    group->Column = column;
    group->FirstRow = FVisible[start];
    group->Begin = start;
    group->End = stop;
    BuildGroups(*group, level + 1, start, stop);
    node.Groups.push_back(std::move(group));
    start = stop;
  }
}

// An index's internal pointer is its parent node. When that parent has subgroups, the row is a
// group and this returns it; null means a leaf row.
TGridModel::TGroupNode* TGridModel::NodeOf(const QModelIndex& groupIndex) const {
  auto* parentNode = static_cast<TGroupNode*>(groupIndex.internalPointer());
  if (!parentNode || parentNode->Groups.empty()) return nullptr;
  return parentNode->Groups[static_cast<size_t>(groupIndex.row())].get();
}

QModelIndex TGridModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount()) return {};
  TGroupNode* node = parent.isValid() ? NodeOf(parent) : FRoot.get();
  if (!node || row >= rowCount(parent)) return {};
  return createIndex(row, column, node);
}

QModelIndex TGridModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  auto* node = static_cast<TGroupNode*>(child.internalPointer());
  if (!node || node == FRoot.get()) return {};
  return createIndex(node->Row, 0, node->Parent);
}

// Only column 0 has children. A node without subgroups counts its leaf range instead.
int TGridModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return FRoot->Groups.empty() ? static_cast<int>(FRoot->End - FRoot->Begin) : static_cast<int>(FRoot->Groups.size());
  if (parent.column() != 0) return 0;
  const TGroupNode* node = NodeOf(parent);
  if (!node) return 0;
  return node->Groups.empty() ? static_cast<int>(node->End - node->Begin) : static_cast<int>(node->Groups.size());
}

int TGridModel::columnCount(const QModelIndex&) const { return static_cast<int>(FColumns.size()); }

bool TGridModel::IsGroupRow(const QModelIndex& index) const { return index.isValid() && NodeOf(index) != nullptr; }

// Counts the ancestors, so a top-level row is level 0.
int TGridModel::GroupLevel(const QModelIndex& index) const {
  int level = 0;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++level;
  return level;
}

// Builds a path such as "2:3/5:0" from the top group down, joining each level's column and the
// rank of its first row. Seventeen significant digits write a double exactly, so IndexOfGroupKey
// can match the text after a rebuild. A leaf row gives an empty key.
QString TGridModel::GroupKey(const QModelIndex& index) const {
  QStringList parts;
  for (QModelIndex i = index.siblingAtColumn(0); i.isValid(); i = i.parent()) {
    const TGroupNode* node = NodeOf(i);
    if (!node) return {};
    parts.prepend(QString::number(node->Column) + QLatin1Char(':') +
                  QString::number(GroupRanks(node->Column)[static_cast<size_t>(node->FirstRow)], 'g', 17));
  }
  return parts.join(QLatin1Char('/'));
}

// Walks down one level per key part. Reaching leaf rows, or finding no group with equal text,
// gives an invalid index.
QModelIndex TGridModel::IndexOfGroupKey(const QString& key) const {
  const QStringList parts = key.split(QLatin1Char('/'));
  QModelIndex parent;
  for (const QString& part : parts) {
    bool found = false;
    const int rows = rowCount(parent);
    for (int r = 0; r < rows && !found; ++r) {
      const QModelIndex i = index(r, 0, parent);
      if (!IsGroupRow(i)) return {};
      const TGroupNode* node = NodeOf(i);
      const QString own = QString::number(node->Column) + QLatin1Char(':') +
                          QString::number(GroupRanks(node->Column)[static_cast<size_t>(node->FirstRow)], 'g', 17);
      if (own == part) {
        parent = i;
        found = true;
      }
    }
    if (!found) return {};
  }
  return parent;
}

// Group rows and invalid indexes give -1.
int TGridModel::SourceRow(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  auto* node = static_cast<TGroupNode*>(index.internalPointer());
  if (!node || !node->Groups.empty()) return -1;
  const size_t at = node->Begin + static_cast<size_t>(index.row());
  return at < node->End ? FVisible[at] : -1;
}

// Finds the row's position in FVisible, then descends through the groups whose ranges contain it.
// Rows removed by filtering give an invalid index.
QModelIndex TGridModel::IndexOfSourceRow(int sourceRow) const {
  const auto it = std::find(FVisible.begin(), FVisible.end(), sourceRow);
  if (it == FVisible.end()) return {};
  const size_t at = static_cast<size_t>(it - FVisible.begin());
  QModelIndex parent;
  const TGroupNode* node = FRoot.get();
  while (!node->Groups.empty()) {
    const auto g = std::find_if(node->Groups.begin(), node->Groups.end(),
                                [at](const auto& n) { return at >= n->Begin && at < n->End; });
    parent = index((*g)->Row, 0, parent);
    node = g->get();
  }
  return index(static_cast<int>(at - node->Begin), 0, parent);
}

// The count is End minus Begin, so it includes rows in nested groups. Date groups show the date
// with midnight as the time, matching day grouping.
QString TGridModel::GroupText(const TGroupNode& node) const {
  const TGridColumn& col = FColumns[static_cast<size_t>(node.Column)];
  QString value;
  if (col.Kind == TGridKind::DateTime) {
    QDate date;
    QTime time;
    if (GridDateAndTime(Raw(node.FirstRow, node.Column), date, time)) value = GridDateTimeText(date, QTime(0, 0), FLocale);
  } else {
    value = DisplayText(node.FirstRow, node.Column);
  }
  return QStringLiteral("%1: %2 (%3)").arg(col.Caption, value, FLocale.toString(static_cast<qulonglong>(node.End - node.Begin)));
}

// Group rows answer only DisplayRole in column 0. Edit data is offered only for editable columns,
// and any other role is passed on to the source cell.
QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (const TGroupNode* node = NodeOf(index)) {
    if (role == Qt::DisplayRole && index.column() == 0) return GroupText(*node);
    return {};
  }
  const int row = SourceRow(index);
  if (row < 0) return {};
  const TGridColumn& col = FColumns[static_cast<size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole: return DisplayText(row, index.column());
    case GridRawRole: return Raw(row, index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(col.Alignment);
    case Qt::EditRole: return col.Editable ? SourceIndex(row, index.column()).data(Qt::EditRole) : QVariant();
    case Qt::ToolTipRole: return {};
    default: return SourceIndex(row, index.column()).data(role);
  }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TGridColumn& col = FColumns[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return col.Caption;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int row = SourceRow(index);
  // Group rows, with source row -1, and non-editable columns never become editable. Otherwise the
  // source cell's own flag decides.
  if (row < 0 || !FColumns[static_cast<size_t>(index.column())].Editable) return flags;
  const QModelIndex source = SourceIndex(row, index.column());
  return source.isValid() && source.flags().testFlag(Qt::ItemIsEditable) ? flags | Qt::ItemIsEditable : flags;
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !flags(index).testFlag(Qt::ItemIsEditable)) return false;
  const int row = SourceRow(index);
  // FEditedRow holds the source row while the source writes the value, and is reset to -1
  // afterwards.
  FEditedRow = row;
  const bool written = FSource->setData(SourceIndex(row, index.column()), value, Qt::EditRole);
  FEditedRow = -1;
  return written;
}

// Lists one text per distinct rank among the rows that pass the other columns' filters, in rank
// order, with blanks left out. The starting NaN never equals a rank, so the first row is always
// taken.
QStringList TGridModel::DistinctValues(int column) const {
  std::vector<int> rows = FilteredRows(column);
  const std::vector<double>& ranks = GroupRanks(column);
  std::stable_sort(rows.begin(), rows.end(), [&ranks](int a, int b) { return ranks[static_cast<size_t>(a)] < ranks[static_cast<size_t>(b)]; });
  const TGridColumn& col = FColumns[static_cast<size_t>(column)];
  QStringList values;
  double last = std::numeric_limits<double>::quiet_NaN();
  for (int r : rows) {
    const double rank = ranks[static_cast<size_t>(r)];
    if (rank == kBlankRank || rank == last) continue;
    last = rank;
    if (col.Kind == TGridKind::DateTime) {
      QDate date;
      QTime time;
      values << (GridDateAndTime(Raw(r, column), date, time) ? GridDateTimeText(date, QTime(0, 0), FLocale) : QString());
    } else {
      values << DisplayText(r, column);
    }
  }
  return values;
}

// Summaries cover only the visible, filtered rows. Count includes rows whose value is blank, while
// the other kinds skip them. With 2 decimals, 0.1 and 0.2 add as 10 + 20 = 30 units, giving 0.3,
// where plain double addition gives 0.30000000000000004. With no rows, Sum gives 0 and the others
// give nothing.
QVariant TGridModel::Summary(int column, TGridSummary kind) const {
  if (kind == TGridSummary::None) return {};
  if (kind == TGridSummary::Count) return static_cast<qlonglong>(FVisible.size());
  const TGridColumn& col = FColumns[static_cast<size_t>(column)];
  // Numbers with a fixed count of decimals (prices) add up in whole units of the last decimal
  // (cents), so the sum is the sum of the values shown.
  const int decimals = col.Kind == TGridKind::Number ? GridFormatDecimals(col.DisplayFormat) : -1;
  const double scale = decimals > 0 ? std::pow(10.0, decimals) : 1;
  double sum = 0, min = 0, max = 0;
  qlonglong units = 0, count = 0;
  for (int r : FVisible) {
    const double v = GridNumberKey(col, Raw(r, column));
    if (std::isnan(v)) continue;
    if (count == 0 || v < min) min = v;
    if (count == 0 || v > max) max = v;
    if (decimals >= 0) units += std::llround(v * scale);
    else sum += v;
    ++count;
  }
  if (decimals >= 0) sum = static_cast<double>(units) / scale;
  if (count == 0 && kind != TGridSummary::Sum) return {};
  switch (kind) {
    case TGridSummary::Sum: return sum;
    case TGridSummary::Min: return min;
    case TGridSummary::Max: return max;
    case TGridSummary::Average: return sum / static_cast<double>(count);
    default: return {};
  }
}

// Counts are shown with locale digit grouping. Date-time min and max use the column's own display
// text. A "#" or empty format becomes "0.##" for averages, and an empty result becomes "0".
QString TGridModel::SummaryText(int column, TGridSummary kind) const {
  const QVariant value = Summary(column, kind);
  if (!value.isValid()) return {};
  const TGridColumn& col = FColumns[static_cast<size_t>(column)];
  QString number;
  if (kind == TGridSummary::Count) {
    number = FLocale.toString(value.toLongLong());
  } else if (col.Kind == TGridKind::DateTime && kind != TGridSummary::Sum && kind != TGridSummary::Average) {
    number = GridDisplayText(col, value, FLocale);
  } else {
    QString format = col.DisplayFormat;
    if (format == QLatin1String("#") || format.isEmpty()) format = kind == TGridSummary::Average ? QStringLiteral("0.##") : QString();
    number = FormatGridNumber(value.toDouble(), format, FLocale);
    if (number.isEmpty()) number = QStringLiteral("0");
  }
  return number;
}

// The label falls back to the count text for any kind not listed. Without a value, no hint is
// returned.
QString TGridModel::SummaryHint(int column, TGridSummary kind) const {
  const QString value = SummaryText(column, kind);
  if (value.isEmpty()) return {};
  const char* text = GridTexts::SummaryCountText;
  switch (kind) {
    case TGridSummary::Sum: text = GridTexts::SummarySumText; break;
    case TGridSummary::Min: text = GridTexts::SummaryMinText; break;
    case TGridSummary::Max: text = GridTexts::SummaryMaxText; break;
    case TGridSummary::Average: text = GridTexts::SummaryAverageText; break;
    default: break;
  }
  return GridText(text).arg(value);
}
