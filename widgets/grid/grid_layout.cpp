// Storing a grid's layout in the settings file: one key per column named after the column,
// "<place>,<width>,<visible>,<group level>,<group order>,<summary>", plus the sorted column and its
// order. Reading takes what reads cleanly and leaves the rest as it is.
#include <QHeaderView>
#include <algorithm>

#include "widgets/grid/grid.h"
#include "widgets/grid/grid_dialogs.h"
#include "widgets/grid/grid_header.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_panels.h"
#include "widgets/grid/grid_view.h"
#include "shell/kiv_ini_files.h"

namespace {

// LoadLayout ignores a section whose stored LayoutVersion differs from this value. Raising it
// makes every saved layout be skipped rather than read in a changed shape.
constexpr int kLayoutVersion = 1;
// This is the largest width ReadStoredColumn accepts. A larger stored width makes the whole column
// entry unreadable, not just clamped.
constexpr int kLargestWidth = 4000;
const QString kVersionKey = QStringLiteral("LayoutVersion");
const QString kSortColumnKey = QStringLiteral("SortColumn");
const QString kSortOrderKey = QStringLiteral("SortOrder");
const QString kFooterKey = QStringLiteral("Footer");

// The defaults describe a visible, ungrouped, ascending column with no summary. ReadStoredColumn
// overwrites the struct only when all six fields pass.
struct TStoredColumn {
  int Place = 0, Width = 0, Visible = 1, GroupLevel = -1, GroupOrder = 0, Summary = 0;
};

// Reads exactly six comma-separated integers and range-checks them. For example, "2,120,1,-1,0,0"
// with 5 columns gives place 2, width 120, visible, not grouped, ascending, summary 0.
// "5,120,1,-1,0,0" fails because place must be below columnCount. On any failure, out is left
// untouched.
bool ReadStoredColumn(const QString& text, int columnCount, TStoredColumn& out) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 6) return false;
  int values[6];
  for (int i = 0; i < 6; ++i) {
    bool ok = false;
    values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return false;
  }
  const TStoredColumn c{values[0], values[1], values[2], values[3], values[4], values[5]};
  if (c.Place < 0 || c.Place >= columnCount || c.Width <= 0 || c.Width > kLargestWidth || (c.Visible != 0 && c.Visible != 1) ||
      c.GroupLevel < -1 || c.GroupLevel >= columnCount || (c.GroupOrder != 0 && c.GroupOrder != 1) || c.Summary < 0 ||
      c.Summary > static_cast<int>(TGridSummary::Average))
    return false;
  out = c;
  return true;
}

}  // namespace

void TGrid::SaveLayout(TkivIniFile& ini, const QString& section) const {
  ini.WriteInteger(section, kVersionKey, kLayoutVersion);
  const auto& groups = FModel->GroupColumns();
  // The group level is the column's position in GroupColumns, or -1. For example, with groups
  // {3,1}, column 1 gets level 1.
  for (size_t c = 0; c < Columns().size(); ++c) {
    const int column = static_cast<int>(c);
    const auto g = std::find(groups.begin(), groups.end(), column);
    const int level = g == groups.end() ? -1 : static_cast<int>(g - groups.begin());
    const QString value = QStringLiteral("%1,%2,%3,%4,%5,%6")
                              .arg(Header()->visualIndex(column))
                              .arg(std::max(1, ColumnWidth(column)))
                              .arg(ColumnVisible(column) ? 1 : 0)
                              .arg(level)
                              .arg(FModel->ColumnOrder(column) == Qt::DescendingOrder ? 1 : 0)
                              .arg(static_cast<int>(Columns()[c].Summary));
    ini.WriteString(section, Columns()[c].Name, value);
  }
  const int sort = FModel->SortColumn();
  // The sort column is stored by name, or as an empty string when nothing is sorted. LoadLayout
  // maps the name back with ColumnIndex.
  ini.WriteString(section, kSortColumnKey, sort >= 0 ? Columns()[static_cast<size_t>(sort)].Name : QString());
  ini.WriteInteger(section, kSortOrderKey, FModel->SortOrder() == Qt::DescendingOrder ? 1 : 0);
  ini.WriteBool(section, kFooterKey, FooterVisible());
}

void TGrid::LoadLayout(const TkivIniFile& ini, const QString& section) {
  // A missing section or another layout version leaves the grid exactly as it is.
  if (!ini.SectionExists(section) || ini.ReadInteger(section, kVersionKey, 0) != kLayoutVersion) return;
  const int count = static_cast<int>(Columns().size());
  std::vector<std::pair<int, int>> places;  // (stored place, column)
  std::vector<std::pair<int, int>> groupLevels;
  std::vector<int> groupOrder(static_cast<size_t>(count), -1);
  for (int column = 0; column < count; ++column) {
    TStoredColumn stored;
    // A column whose entry does not read keeps its current width, visibility and place, and is not
    // grouped from the file.
    if (!ReadStoredColumn(ini.ReadString(section, Columns()[static_cast<size_t>(column)].Name, QString()), count, stored)) continue;
    places.emplace_back(stored.Place, column);
    const bool visible = stored.Visible == 1;
    // Earlier versions stored a hidden column as 1 wide: it keeps the width it has.
    if (visible || stored.Width > 1) ResizeColumn(column, stored.Width);
    HideColumn(column, !visible);
    FModel->Column(column).Visible = visible;
    FModel->Column(column).Summary = static_cast<TGridSummary>(stored.Summary);
    if (stored.GroupLevel >= 0 && Columns()[static_cast<size_t>(column)].Groupable) groupLevels.emplace_back(stored.GroupLevel, column);
    groupOrder[static_cast<size_t>(column)] = stored.GroupOrder;
  }
  // At least one column must stay visible, so when every stored column was hidden, column 0 is
  // shown again.
  if (VisibleColumns().empty()) {
    HideColumn(0, false);
    FModel->Column(0).Visible = true;
  }
  // Sections are moved in ascending stored place, each straight to its place clamped to the last
  // index. Pairs with equal places fall back to column order. For example, (0,c2),(1,c0) moves c2
  // to 0, then c0 to 1.
  std::stable_sort(places.begin(), places.end());
  for (const auto& [place, column] : places) {
    const int from = Header()->visualIndex(column);
    const int to = std::min(place, count - 1);
    if (from != to) Header()->moveSection(from, to);
  }
  // Sorting by level turns stored levels into the group order. For example, (1,c4),(0,c2) gives
  // groups {2,4}. Gaps or repeated levels simply collapse into that order.
  std::stable_sort(groupLevels.begin(), groupLevels.end());
  std::vector<int> groups;
  for (const auto& [level, column] : groupLevels) groups.push_back(column);

  const int sort = ColumnIndex(ini.ReadString(section, kSortColumnKey, QString()));
  const Qt::SortOrder order = ini.ReadInteger(section, kSortOrderKey, 0) == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
  // Group directions are set before SetGroupColumns, so the final rebuild already uses them. Only
  // grouped columns get their stored direction.
  for (int column : groups)
    if (groupOrder[static_cast<size_t>(column)] >= 0)
      FModel->SetGroupOrder(column, groupOrder[static_cast<size_t>(column)] == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
  FModel->SetGroupColumns(groups);
  // A negative index clears the sort. A named column is applied only when it is still sortable.
  if (sort < 0 || Columns()[static_cast<size_t>(sort)].Sortable) FModel->SetSortColumn(sort, order);
  SetFooterVisible(ini.ReadBool(section, kFooterKey, FooterVisible()));
  // Once the model is set, the filter editors, the column chooser and the group panel are brought
  // in line with the moved, hidden and grouped columns.
  Header()->FilterRow()->AdjustPositions();
  FChooser->Refresh();
  FGroupPanel->updateGeometry();
  FGroupPanel->update();
  ModelRebuilt();
}
