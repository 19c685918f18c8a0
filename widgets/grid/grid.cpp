/*
 * TGrid stacks a tree view over a TGridModel with a group panel, a filter box, a footer, a
 * navigator and a column chooser dialog, and it sends the signals of the header and the panels on
 * to its own methods. Visibility, order and width of columns live in the view's header, and
 * FHiddenWidths keeps the widths of hidden columns. Sorting, grouping, filters and per-column
 * settings go to the model. Before the model resets, the keys of expanded groups are saved, and
 * after Rebuilt, ModelRebuilt expands those groups again, sets the current row and syncs the sort
 * indicator. Export and copy text are built from the visible columns in header order.
 */
#include "widgets/grid/grid.h"

#include <QAbstractItemModel>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include "widgets/grid/grid_dialogs.h"
#include "widgets/grid/grid_format.h"
#include "widgets/grid/grid_header.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_panels.h"
#include "widgets/grid/grid_texts.h"
#include "widgets/grid/grid_view.h"

namespace {

// The filter drop-down: a list under the header button; a click picks and closes.
class TFilterDropDown : public QFrame {
 public:
  // Qt::Popup closes the list on a click outside it, and WA_DeleteOnClose deletes it after any
  // close.
  TFilterDropDown(const QStringList& entries, QWidget* parent) : QFrame(parent, Qt::Popup), FList(new QListWidget(this)) {
    setObjectName(QStringLiteral("FilterDropDown"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    FList->setUniformItemSizes(true);
    FList->addItems(entries);
    FList->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(FList);
    // The width starts at 160 and grows to the widest of the first 200 entries plus 40 px, up to
    // 420, so wider entries after the first 200 can be cut. The height fits up to 16 rows: 3
    // entries with a 16 px font give 3 × 20 + 8 = 68.
    int width = 160;
    for (int i = 0; i < std::min<int>(static_cast<int>(entries.size()), 200); ++i)
      width = std::max(width, fontMetrics().horizontalAdvance(entries[i]) + 40);
    const int rows = std::min<int>(static_cast<int>(entries.size()), 16);
    resize(std::min(width, 420), rows * (fontMetrics().height() + 4) + 8);
  }
  QListWidget* FList;
};

}  // namespace

// FModel is built first, in the initializer list, because the view and the panels are given it.
// The view is built before the footer, the navigator and the chooser, which are given the view.
TGrid::TGrid(QWidget* parent)
    : QWidget(parent), View(nullptr), FModel(new TGridModel(this)), FGroupPanel(nullptr), FFilterBox(nullptr),
      FFooter(nullptr), FNavigator(nullptr), FChooser(nullptr) {
  setObjectName(QStringLiteral("Grd"));
  View = new TGridView(FModel, this);
  FGroupPanel = new TGridGroupPanel(FModel, this);
  FFilterBox = new TGridFilterBox(FModel, this);
  FFooter = new TGridFooter(View, this);
  FNavigator = new TGridNavigator(View, this);
  FChooser = new TGridColumnChooser(View, this);
  // The group panel and the footer start hidden, and their Set...Visible methods show them.
  FGroupPanel->hide();
  FFooter->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FGroupPanel);
  layout->addWidget(FFilterBox);
  // Stretch 1 gives all spare height to the view.
  layout->addWidget(View, 1);
  layout->addWidget(FFooter);
  layout->addWidget(FNavigator);

  TGridHeader* header = Header();
  connect(header, &TGridHeader::SortClicked, this, &TGrid::HeaderSortClicked);
  connect(header, &TGridHeader::FilterDropDownRequested, this, &TGrid::ShowFilterDropDown);
  // A column dropped on the header is shown first, if it was hidden, and then moved to the drop
  // position.
  connect(header, &TGridHeader::ColumnDropped, this, [this](int column, int visual) {
    SetColumnVisible(column, true);
    MoveColumn(column, visual);
  });
  connect(header, &TGridHeader::QuickCustomizationRequested, this, [this](const QPoint& pos) {
    QMenu* menu = QuickCustomizationMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(pos);
  });
  connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
    // logicalIndexAt gives -1 outside any section, and HeaderMenu then leaves out the entries for
    // a single column.
    QMenu* menu = HeaderMenu(header->logicalIndexAt(pos), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(header->viewport()->mapToGlobal(pos));
  });
  connect(header->FilterRow(), &TGridFilterRow::TextEdited, this, &TGrid::SetFilterRowText);
  connect(FGroupPanel, &TGridGroupPanel::ColumnDropped, this, &TGrid::GroupBy);
  connect(FGroupPanel, &TGridGroupPanel::ColumnClicked, this, [this](int column) {
    // A click on a group panel entry flips that group column between ascending and descending.
    FModel->SetGroupOrder(column, FModel->ColumnOrder(column) == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  connect(FGroupPanel, &TGridGroupPanel::MenuRequested, this, [this](int column, const QPoint& pos) {
    QMenu* menu = GroupPanelMenu(column, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(pos);
  });
  connect(FFooter, &TGridFooter::MenuRequested, this, [this](int column, const QPoint& pos) {
    QMenu* menu = FooterMenu(column, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(pos);
  });
  connect(FFilterBox, &TGridFilterBox::ClearRequested, this, &TGrid::ClearFilter);
  connect(FChooser, &TGridColumnChooser::ShowColumn, this, [this](int column) { SetColumnVisible(column, true); });
  // Closing the chooser dialog directly also reports it as hidden.
  connect(FChooser, &QDialog::finished, this, [this] { emit ColumnChooserVisibilityChanged(false); });
  connect(View, &TGridView::CopyRequested, this, &TGrid::CopySelectionToClipboard);
  // Walks the group tree depth first and saves the keys of expanded group rows. It goes down only
  // into groups that are expanded, so a group inside a collapsed one is not saved. The old list is
  // cleared first, and nothing is saved when FRememberExpanded is off or nothing is grouped.
  connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    FExpandedGroups.clear();
    if (!FRememberExpanded || FModel->GroupColumns().empty()) return;
    std::vector<QModelIndex> pending;
    for (int r = 0; r < FModel->rowCount(); ++r) pending.push_back(FModel->index(r, 0));
    while (!pending.empty()) {
      const QModelIndex i = pending.back();
      pending.pop_back();
      if (!FModel->IsGroupRow(i) || !View->isExpanded(i)) continue;
      FExpandedGroups.push_back(FModel->GroupKey(i));
      for (int r = 0; r < FModel->rowCount(i); ++r) pending.push_back(FModel->index(r, 0, i));
    }
  });
  connect(FModel, &TGridModel::Rebuilt, this, &TGrid::ModelRebuilt);
}

TGrid::~TGrid() = default;

TGridHeader* TGrid::Header() const { return View->GridHeader(); }

// After the model takes the columns, the filter row is rebuilt for them and FHiddenWidths gets one
// zero per column. Columns are hidden before widths are applied, so that ResizeColumn saves the
// widths of hidden columns in FHiddenWidths.
void TGrid::SetColumns(TGridColumns columns) {
  FModel->SetColumns(std::move(columns));
  Header()->FilterRow()->Rebuild();
  FHiddenWidths.assign(FModel->Columns().size(), 0);
  for (size_t c = 0; c < FModel->Columns().size(); ++c) {
    const TGridColumn& col = FModel->Columns()[c];
    HideColumn(static_cast<int>(c), !col.Visible);
  }
  ApplyColumnWidths();
  FChooser->Refresh();
  SyncSortIndicator();
}

void TGrid::ApplyColumnWidths() {
  for (size_t c = 0; c < FModel->Columns().size(); ++c) {
    const TGridColumn& col = FModel->Columns()[c];
    // A width of 0 or less falls back to the default width for the column's kind.
    ResizeColumn(static_cast<int>(c), col.Width > 0 ? col.Width : DefaultWidth(col));
  }
}

void TGrid::ResizeColumn(int column, int width) {
  // The width is saved only for a hidden column, so that ColumnWidth still reports the requested
  // width while the header shows the column at 0.
  if (Header()->isSectionHidden(column)) FHiddenWidths[static_cast<size_t>(column)] = width;
  Header()->resizeSection(column, width);
}

void TGrid::HideColumn(int column, bool hidden) {
  // The header reports a hidden column 0 wide; the width it comes back with is kept here.
  if (hidden && !Header()->isSectionHidden(column)) FHiddenWidths[static_cast<size_t>(column)] = Header()->sectionSize(column);
  Header()->setSectionHidden(column, hidden);
}

int TGrid::DefaultWidth(const TGridColumn& column) const {
  if (column.Kind != TGridKind::DateTime) return GridDefaultColumnWidth;
  // A date-time column is made wide enough for a full date and time sample plus 12 px, and other
  // kinds get GridDefaultColumnWidth.
  return View->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 12;
}

const TGridColumns& TGrid::Columns() const { return FModel->Columns(); }

int TGrid::ColumnIndex(const QString& name) const { return FModel->ColumnByName(name); }

void TGrid::SetSourceModel(QAbstractItemModel* model) { FModel->SetSource(model); }

QAbstractItemModel* TGrid::SourceModel() const { return FModel->Source(); }

void TGrid::Reload() { FModel->Reload(); }

void TGrid::ModelRebuilt() {
  // Expands again each group whose key was saved before the reset. It goes down only through
  // expanded groups, as the save did, and then drops the keys so that a later rebuild does not use
  // them.
  if (!FExpandedGroups.empty()) {
    const QSet<QString> keys(FExpandedGroups.begin(), FExpandedGroups.end());
    std::vector<QModelIndex> pending;
    for (int r = 0; r < FModel->rowCount(); ++r) pending.push_back(FModel->index(r, 0));
    while (!pending.empty()) {
      const QModelIndex i = pending.back();
      pending.pop_back();
      if (!FModel->IsGroupRow(i) || !keys.contains(FModel->GroupKey(i))) continue;
      View->expand(i);
      for (int r = 0; r < FModel->rowCount(i); ++r) pending.push_back(FModel->index(r, 0, i));
    }
    FExpandedGroups.clear();
  }
  const bool grouped = !FModel->GroupColumns().empty();
  // When grouped, the view shows tree branches with a 16 px indent, and uniform row heights are
  // switched off.
  View->setRootIsDecorated(grouped);
  View->setUniformRowHeights(!grouped);
  View->setIndentation(grouped ? 16 : 0);
  // The current row becomes the row just edited, if the model reports one and it is still shown,
  // so the focus follows an edit that moved the row. Otherwise it becomes the first row. The
  // column is the leftmost one on screen.
  const QModelIndex edited = FModel->IndexOfSourceRow(FModel->EditedSourceRow());
  const QModelIndex first =
      edited.isValid() ? edited.siblingAtColumn(Header()->logicalIndex(0)) : FModel->index(0, Header()->logicalIndex(0));
  // An empty model gives no valid index, and the current row is then left as it is.
  if (first.isValid()) {
    View->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  SyncSortIndicator();
  Header()->viewport()->update();
  if (FChooser->isVisible()) FChooser->Refresh();
}

void TGrid::SyncSortIndicator() {
  // A negative sort column clears the header's indicator.
  if (FModel->SortColumn() >= 0) Header()->setSortIndicator(FModel->SortColumn(), FModel->SortOrder());
  else Header()->setSortIndicator(-1, Qt::AscendingOrder);
}

// -- columns -----------------------------------------------------------------------------------

void TGrid::SetColumnVisible(int column, bool visible) {
  // A column number out of range is ignored.
  if (column < 0 || column >= static_cast<int>(Columns().size())) return;
  if (!visible && VisibleColumns().size() <= 1 && ColumnVisible(column)) return;  // one column stays
  HideColumn(column, !visible);
  // A column shown again at width 0 gets the default width for its kind.
  if (visible && Header()->sectionSize(column) <= 0) ResizeColumn(column, DefaultWidth(Columns()[static_cast<size_t>(column)]));
  // The model's Visible flag is kept in step with the header.
  FModel->Column(column).Visible = visible;
  Header()->FilterRow()->AdjustPositions();
  FChooser->Refresh();
  FFooter->update();
}

bool TGrid::ColumnVisible(int column) const { return !Header()->isSectionHidden(column); }

// visualIndex is the drop position counted before the column leaves its place. For a move to the
// right the target is therefore one lower: a column at visual 1 dropped before visual 3 lands at
// visual 2.
void TGrid::MoveColumn(int column, int visualIndex) {
  const int from = Header()->visualIndex(column);
  if (from < 0) return;
  int to = std::clamp(visualIndex, 0, Header()->count() - 1);
  if (to > from) --to;
  Header()->moveSection(from, std::clamp(to, 0, Header()->count() - 1));
}

void TGrid::SetColumnWidth(int column, int width) { ResizeColumn(column, width); }

int TGrid::ColumnWidth(int column) const {
  // A hidden column reports the width it will come back with, not the 0 that the header gives it.
  return ColumnVisible(column) ? Header()->sectionSize(column) : FHiddenWidths[static_cast<size_t>(column)];
}

void TGrid::SetColumnAlignment(int column, Qt::Alignment alignment) {
  // The horizontal choice is always combined with vertical centering, which is why HeaderMenu
  // masks out the horizontal bits to check it.
  FModel->Column(column).Alignment = alignment | Qt::AlignVCenter;
  View->viewport()->update();
  FFooter->update();
}

void TGrid::BestFit(int column) {
  View->resizeColumnToContents(column);
  const int caption = Header()->fontMetrics().horizontalAdvance(Columns()[static_cast<size_t>(column)].Caption) + 36;
  // After fitting to the contents, the column is widened, if needed, to the caption width plus 36
  // px.
  if (Header()->sectionSize(column) < caption) Header()->resizeSection(column, caption);
}

void TGrid::BestFitAll() {
  for (int c : VisibleColumns()) BestFit(c);
}

// Lists logical columns in visual order and skips hidden ones.
std::vector<int> TGrid::VisibleColumns() const {
  std::vector<int> columns;
  for (int v = 0; v < Header()->count(); ++v) {
    const int logical = Header()->logicalIndex(v);
    if (!Header()->isSectionHidden(logical)) columns.push_back(logical);
  }
  return columns;
}

// -- sorting and grouping ----------------------------------------------------------------------

void TGrid::SortBy(int column, Qt::SortOrder order) {
  // A column that cannot be sorted is ignored, while a negative column is passed on to the model.
  if (column >= 0 && !Columns()[static_cast<size_t>(column)].Sortable) return;
  FModel->SetSortColumn(column, order);
}

// Ctrl+click clears the sort only on the column that is sorted now, and does nothing elsewhere. A
// plain click sorts a new column ascending and flips the order of the column that is already
// sorted.
void TGrid::HeaderSortClicked(int column, Qt::KeyboardModifiers modifiers) {
  if (column < 0) return;
  if (modifiers & Qt::ControlModifier) {
    if (FModel->SortColumn() == column) ClearSorting();
    return;
  }
  const bool again = FModel->SortColumn() == column;
  SortBy(column, again && FModel->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The column is first removed from its old level, so grouping again only moves it. A negative or
// too large level adds it as the innermost level: with groups {2}, GroupBy(3) gives {2, 3} and
// GroupBy(3, 0) gives {3, 2}.
void TGrid::GroupBy(int column, int level) {
  if (column < 0 || !Columns()[static_cast<size_t>(column)].Groupable) return;
  std::vector<int> groups = FModel->GroupColumns();
  std::erase(groups, column);
  if (level < 0 || level > static_cast<int>(groups.size())) level = static_cast<int>(groups.size());
  groups.insert(groups.begin() + level, column);
  FModel->SetGroupColumns(std::move(groups));
  // The panel's size hint changes with the number of group columns, so the layout is asked to read
  // it again.
  FGroupPanel->updateGeometry();
}

void TGrid::Ungroup(int column) {
  std::vector<int> groups = FModel->GroupColumns();
  std::erase(groups, column);
  FModel->SetGroupColumns(std::move(groups));
  FGroupPanel->updateGeometry();
}

void TGrid::ClearGrouping() {
  FModel->SetGroupColumns({});
  FGroupPanel->updateGeometry();
}

void TGrid::SetGroupPanelVisible(bool visible) {
  FGroupPanel->setVisible(visible);
  emit GroupPanelVisibilityChanged(visible);
}

bool TGrid::GroupPanelVisible() const { return !FGroupPanel->isHidden(); }

void TGrid::ExpandAll() { View->expandAll(); }

void TGrid::CollapseAll() { View->collapseAll(); }

// -- filters -----------------------------------------------------------------------------------

void TGrid::SetFilterRowVisible(bool visible) {
  Header()->SetFilterRowVisible(visible);
  View->updateGeometry();
  View->doItemsLayout();
  emit FilterRowVisibilityChanged(visible);
}

bool TGrid::FilterRowVisible() const { return Header()->FilterRowVisible(); }

void TGrid::SetFilterRowText(int column, const QString& text) {
  // A column number out of range is ignored.
  if (column < 0 || column >= static_cast<int>(Columns().size())) return;
  Header()->FilterRow()->SetText(column, text);
  TGridColumnFilter filter;
  filter.FromFilterRow = true;
  // Text becomes a single Contains condition marked as coming from the filter row. Empty text
  // gives a filter with no conditions, which drops the column's filter.
  if (!text.isEmpty()) filter.Conditions.push_back({TGridFilterOp::Contains, text});
  FModel->SetColumnFilter(column, std::move(filter));
}

void TGrid::SetColumnFilter(int column, TGridColumnFilter filter) {
  if (column < 0 || column >= static_cast<int>(Columns().size())) return;
  // The editor shows the value only for a single-condition filter from the filter row. Custom
  // filters and value filters clear the editor.
  const bool rowText = filter.FromFilterRow && filter.Conditions.size() == 1;
  Header()->FilterRow()->SetText(column, rowText ? filter.Conditions.front().Value : QString());
  FModel->SetColumnFilter(column, std::move(filter));
}

void TGrid::SetValueFilter(int column, const QString& value) {
  TGridColumnFilter filter;
  // The picked entry text is matched with Equals, and empty text clears the column's filter.
  if (!value.isEmpty()) filter.Conditions.push_back({TGridFilterOp::Equals, value});
  SetColumnFilter(column, std::move(filter));
}

void TGrid::ClearFilter() {
  for (size_t c = 0; c < Columns().size(); ++c) Header()->FilterRow()->SetText(static_cast<int>(c), {});
  FModel->ClearFilters();
  // Filtering is switched on again if it was off, so the grid does not stay with filtering
  // disabled and no filter.
  if (!FModel->FilterEnabled()) FModel->SetFilterEnabled(true);
}

QStringList TGrid::FilterDropDownEntries(int column) const {
  // The two fixed entries must stay at rows 0 and 1, because ShowFilterDropDown reads those rows
  // as "all" and "custom".
  QStringList entries{GridText(GridTexts::FilterAll), GridText(GridTexts::FilterCustom)};
  entries << FModel->DistinctValues(column);
  return entries;
}

void TGrid::ShowFilterDropDown(int column, const QPoint& globalPos) {
  auto* popup = new TFilterDropDown(FilterDropDownEntries(column), this);
  connect(popup->FList, &QListWidget::itemClicked, this, [this, popup, column](QListWidgetItem* item) {
    // The row is read before close, and close only schedules deletion, so item can still be used
    // in this slot.
    const int row = popup->FList->row(item);
    popup->close();
    if (row == 0) SetColumnFilter(column, {});
    else if (row == 1) ShowCustomFilter(column);
    else SetValueFilter(column, item->text());
  });
  // The popup's right edge goes to the given point, and x is clamped to the screen's available
  // area. With a popup wider than the screen, the left edge of that area wins.
  QPoint pos = globalPos - QPoint(popup->width(), 0);
  if (const QScreen* screen = QApplication::screenAt(globalPos)) {
    const QRect room = screen->availableGeometry();
    pos.setX(std::clamp(pos.x(), room.left(), std::max(room.left(), room.right() - popup->width())));
  }
  popup->move(pos);
  popup->show();
}

void TGrid::ShowCustomFilter(int column) {
  TGridCustomFilterDialog dialog(Columns()[static_cast<size_t>(column)].Caption, FModel->DistinctValues(column),
                                 FModel->ColumnFilter(column), this);
  // Only an accepted dialog replaces the filter, and a cancel leaves it as it was.
  if (dialog.exec() == QDialog::Accepted) SetColumnFilter(column, dialog.Filter());
}

// -- footer ------------------------------------------------------------------------------------

void TGrid::SetFooterVisible(bool visible) { FFooter->setVisible(visible); }

bool TGrid::FooterVisible() const { return !FFooter->isHidden(); }

void TGrid::SetSummary(int column, TGridSummary kind) {
  FModel->Column(column).Summary = kind;
  FFooter->update();
}

QString TGrid::FooterText(int column) const { return FFooter->CellText(column); }

// -- column chooser and rows -------------------------------------------------------------------

void TGrid::ToggleColumnChooser() {
  if (FChooser->isVisible()) {
    FChooser->hide();
    emit ColumnChooserVisibilityChanged(false);
    return;
  }
  FChooser->Refresh();
  // On the first showing the chooser is placed near the top right of the grid, 24 px from the
  // right edge and 40 px down. The "placed" property makes later showings keep the position it
  // had.
  if (!FChooser->property("placed").toBool()) {
    FChooser->move(mapToGlobal(QPoint(std::max(0, width() - FChooser->width() - 24), 40)));
    FChooser->setProperty("placed", true);
  }
  FChooser->show();
  emit ColumnChooserVisibilityChanged(true);
}

bool TGrid::ColumnChooserVisible() const { return FChooser->isVisible(); }

void TGrid::SetRowHeight(int height) { View->SetRowHeight(height); }

int TGrid::RowHeight() const { return View->RowHeight(); }

QList<int> TGrid::SelectedSourceRows() const { return View->SelectedSourceRows(); }

int TGrid::FocusedSourceRow() const { return View->FocusedSourceRow(); }

// Rows are source rows. The text is a caption line followed by one CRLF-led line for each row, and
// there is no break after the last one. Each cell goes through AppendGridExportCell. The reserve
// guesses 12 characters per cell.
QString TGrid::RowsText(const std::vector<int>& rows) const {
  const std::vector<int> columns = VisibleColumns();
  QString text;
  text.reserve(static_cast<qsizetype>((rows.size() + 1) * columns.size() * 12));
  const QLatin1Char tab('\t');
  const QLatin1String lineBreak("\r\n");
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) text += tab;
    text += Columns()[static_cast<size_t>(columns[i])].Caption;
  }
  for (int r : rows) {
    text += lineBreak;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i) text += tab;
      AppendGridExportCell(text, FModel->DisplayText(r, columns[i]));
    }
  }
  return text;
}

// Uses the order of VisibleRows, which includes the rows inside collapsed groups.
QString TGrid::ExportText() const { return RowsText(FModel->VisibleRows()); }

QString TGrid::SelectedRowsText() const {
  const QList<int> rows = SelectedSourceRows();
  return RowsText(std::vector<int>(rows.begin(), rows.end()));
}

void TGrid::CopySelectionToClipboard() const { QApplication::clipboard()->setText(SelectedRowsText()); }

// -- menus -------------------------------------------------------------------------------------

QMenu* TGrid::HeaderMenu(int column, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("HeaderMenu"));
  // A column of -1, from a click outside any section, leaves out the entries for a single column.
  const bool valid = column >= 0 && column < static_cast<int>(Columns().size());
  const TGridColumn* col = valid ? &Columns()[static_cast<size_t>(column)] : nullptr;
  if (col && col->Sortable) {
    QAction* asc = menu->addAction(GridText(GridTexts::SortAscending), this, [this, column] { SortBy(column, Qt::AscendingOrder); });
    QAction* desc = menu->addAction(GridText(GridTexts::SortDescending), this, [this, column] { SortBy(column, Qt::DescendingOrder); });
    // Clear sorting is enabled only when this column is the one sorted.
    menu->addAction(GridText(GridTexts::ClearSorting), this, [this] { ClearSorting(); })->setEnabled(FModel->SortColumn() == column);
    asc->setCheckable(true);
    desc->setCheckable(true);
    asc->setChecked(FModel->SortColumn() == column && FModel->SortOrder() == Qt::AscendingOrder);
    desc->setChecked(FModel->SortColumn() == column && FModel->SortOrder() == Qt::DescendingOrder);
    menu->addSeparator();
  }
  if (col && col->Groupable) {
    const auto& groups = FModel->GroupColumns();
    // A column that is not yet grouped offers "group by", which also opens the group panel. A
    // grouped column offers "ungroup".
    if (std::find(groups.begin(), groups.end(), column) == groups.end())
      menu->addAction(GridText(GridTexts::GroupByThisColumn), this, [this, column] {
        GroupBy(column);
        if (!GroupPanelVisible()) SetGroupPanelVisible(true);
      });
    else
      menu->addAction(GridText(GridTexts::UngroupThisColumn), this, [this, column] { Ungroup(column); });
  }
  QAction* panel = menu->addAction(GridText(GridTexts::GroupPanel), this, [this] { SetGroupPanelVisible(!GroupPanelVisible()); });
  panel->setCheckable(true);
  panel->setChecked(GroupPanelVisible());
  menu->addSeparator();
  if (col) menu->addAction(GridText(GridTexts::RemoveColumn), this, [this, column] { SetColumnVisible(column, false); })
               ->setEnabled(VisibleColumns().size() > 1);
  QAction* chooser = menu->addAction(GridText(GridTexts::FieldChooser), this, [this] { ToggleColumnChooser(); });
  chooser->setCheckable(true);
  chooser->setChecked(ColumnChooserVisible());
  menu->addSeparator();
  if (col) {
    QMenu* align = menu->addMenu(GridText(GridTexts::Alignment));
    auto* group = new QActionGroup(align);
    const std::pair<const char*, Qt::Alignment> choices[] = {
        {GridTexts::AlignLeft, Qt::AlignLeft}, {GridTexts::AlignCenter, Qt::AlignHCenter}, {GridTexts::AlignRight, Qt::AlignRight}};
    for (const auto& [text, flag] : choices) {
      QAction* a = align->addAction(GridText(text), this, [this, column, flag] { SetColumnAlignment(column, flag); });
      a->setCheckable(true);
      // Only the horizontal bits are compared, because the stored alignment also holds
      // AlignVCenter.
      a->setChecked((col->Alignment & Qt::AlignHorizontal_Mask) == flag);
      group->addAction(a);
    }
    menu->addAction(GridText(GridTexts::BestFit), this, [this, column] { BestFit(column); });
  }
  menu->addAction(GridText(GridTexts::BestFitAll), this, [this] { BestFitAll(); });
  menu->addSeparator();
  QAction* filterRow = menu->addAction(GridText(GridTexts::FilterRow), this, [this] { SetFilterRowVisible(!FilterRowVisible()); });
  filterRow->setCheckable(true);
  filterRow->setChecked(FilterRowVisible());
  QAction* footer = menu->addAction(GridText(GridTexts::Footer), this, [this] { SetFooterVisible(!FooterVisible()); });
  footer->setCheckable(true);
  footer->setChecked(FooterVisible());
  return menu;
}

QMenu* TGrid::GroupPanelMenu(int column, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("GroupPanelMenu"));
  if (column >= 0) {
    menu->addAction(GridText(GridTexts::SortAscending), this, [this, column] { FModel->SetGroupOrder(column, Qt::AscendingOrder); });
    menu->addAction(GridText(GridTexts::SortDescending), this, [this, column] { FModel->SetGroupOrder(column, Qt::DescendingOrder); });
    menu->addAction(GridText(GridTexts::UngroupThisColumn), this, [this, column] { Ungroup(column); });
    menu->addSeparator();
  }
  const bool grouped = !FModel->GroupColumns().empty();
  menu->addAction(GridText(GridTexts::FullExpand), this, [this] { ExpandAll(); })->setEnabled(grouped);
  menu->addAction(GridText(GridTexts::FullCollapse), this, [this] { CollapseAll(); })->setEnabled(grouped);
  menu->addAction(GridText(GridTexts::ClearGrouping), this, [this] { ClearGrouping(); })->setEnabled(grouped);
  menu->addSeparator();
  QAction* panel = menu->addAction(GridText(GridTexts::GroupPanel), this, [this] { SetGroupPanelVisible(!GroupPanelVisible()); });
  panel->setCheckable(true);
  panel->setChecked(GroupPanelVisible());
  menu->addAction(GridText(GridTexts::FieldChooser), this, [this] { ToggleColumnChooser(); });
  return menu;
}

QMenu* TGrid::FooterMenu(int column, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("FooterMenu"));
  if (column < 0 || column >= static_cast<int>(Columns().size())) return menu;
  const TGridColumn& col = Columns()[static_cast<size_t>(column)];
  // Custom counts as numeric. Sum and average need a numeric column, and min and max also take
  // date-time columns. Count and none are always enabled, and disabled choices still show.
  const bool numeric = col.Kind == TGridKind::Number || col.Kind == TGridKind::Custom;
  const bool ordered = numeric || col.Kind == TGridKind::DateTime;
  const std::tuple<const char*, TGridSummary, bool> choices[] = {
      {GridTexts::SummarySum, TGridSummary::Sum, numeric},     {GridTexts::SummaryMin, TGridSummary::Min, ordered},
      {GridTexts::SummaryMax, TGridSummary::Max, ordered},     {GridTexts::SummaryCount, TGridSummary::Count, true},
      {GridTexts::SummaryAverage, TGridSummary::Average, numeric}, {GridTexts::SummaryNone, TGridSummary::None, true}};
  // The action group makes the summary choices exclusive.
  auto* group = new QActionGroup(menu);
  for (const auto& [text, kind, enabled] : choices) {
    QAction* a = menu->addAction(GridText(text), this, [this, column, kind] { SetSummary(column, kind); });
    a->setCheckable(true);
    a->setChecked(col.Summary == kind);
    a->setEnabled(enabled);
    group->addAction(a);
  }
  return menu;
}

QMenu* TGrid::QuickCustomizationMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("QuickCustomizationMenu"));
  // Lists every column, hidden ones included, in visual order, and each check box shows or hides
  // its column.
  for (int v = 0; v < Header()->count(); ++v) {
    const int column = Header()->logicalIndex(v);
    QAction* a = menu->addAction(Columns()[static_cast<size_t>(column)].Caption);
    a->setCheckable(true);
    a->setChecked(ColumnVisible(column));
    connect(a, &QAction::toggled, this, [this, column](bool on) { SetColumnVisible(column, on); });
  }
  return menu;
}
