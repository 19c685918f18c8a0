// TGrid: a data grid over any flat table model, with its table view `View`.
//
//   auto* grid = new TGrid(parent);
//   grid->SetColumns(columns);         // TGridColumn: field, caption, width, kind, format...
//   grid->SetSourceModel(model);       // nullptr detaches; changes of the model's rows rebuild
//   grid->SortBy("ViewTitle", Qt::AscendingOrder);
//   grid->SetFilterRowVisible(true); grid->SetGroupPanelVisible(true); grid->ToggleColumnChooser();
//   grid->LoadLayout(ini, "FrmMain.View"); ... grid->SaveLayout(ini, "FrmMain.View");
//   QString text = grid->ExportText(); // all rows that pass the filter, as shown
//
// Above the rows: the group panel (hidden at start) and the filter summary bar (while a filter is
// set); below: the footer summaries (hidden at start) and the navigator. The header offers sorting,
// the filter drop-downs, the filter row and the context menus; the view reports double clicks and
// the focused row through View's signals.
#pragma once

#include <QWidget>

#include "widgets/grid/grid_column.h"
#include "widgets/grid/grid_filter.h"

class QAbstractItemModel;
class QMenu;
class TGridColumnChooser;
class TGridFilterBox;
class TGridFooter;
class TGridGroupPanel;
class TGridHeader;
class TGridModel;
class TGridNavigator;
class TGridView;
class TkivIniFile;

class TGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TGrid(QWidget* parent = nullptr);
  ~TGrid() override;

  TGridView* View;  // the table view

  void SetColumns(TGridColumns columns);
  const TGridColumns& Columns() const;
  int ColumnIndex(const QString& name) const;  // -1 when there is none of that name
  void SetSourceModel(QAbstractItemModel* model);
  QAbstractItemModel* SourceModel() const;
  TGridModel* Model() const { return FModel; }
  // Reads the source model anew (after it changed without telling).
  void Reload();

  // Column state.
  void SetColumnVisible(int column, bool visible);
  bool ColumnVisible(int column) const;
  void MoveColumn(int column, int visualIndex);
  void SetColumnWidth(int column, int width);
  // A hidden column's width is the one it is shown with again.
  int ColumnWidth(int column) const;
  void SetColumnAlignment(int column, Qt::Alignment alignment);
  void BestFit(int column);
  void BestFitAll();
  // Visible columns in their order on screen.
  std::vector<int> VisibleColumns() const;

  // Sorting (the first row gets the focus afterwards); column -1 clears.
  void SortBy(int column, Qt::SortOrder order);
  void SortBy(const QString& name, Qt::SortOrder order) { SortBy(ColumnIndex(name), order); }
  void ClearSorting() { SortBy(-1, Qt::AscendingOrder); }

  // Grouping: a column at a level (-1: last), or out of the groups again.
  void GroupBy(int column, int level = -1);
  void Ungroup(int column);
  void ClearGrouping();
  void SetGroupPanelVisible(bool visible);
  bool GroupPanelVisible() const;
  void ExpandAll();
  void CollapseAll();

  // Filters.
  void SetFilterRowVisible(bool visible);
  bool FilterRowVisible() const;
  void SetFilterRowText(int column, const QString& text);
  void SetColumnFilter(int column, TGridColumnFilter filter);
  // The drop-down's choice: the rows whose display text (dates: day) is that value; empty: all.
  void SetValueFilter(int column, const QString& value);
  void ClearFilter();
  // The entries of a column's filter drop-down: "(Alle)", "(Benutzerdefiniert...)", the values.
  QStringList FilterDropDownEntries(int column) const;
  void ShowFilterDropDown(int column, const QPoint& globalPos);
  void ShowCustomFilter(int column);

  // Footer.
  void SetFooterVisible(bool visible);
  bool FooterVisible() const;
  void SetSummary(int column, TGridSummary kind);
  QString FooterText(int column) const;

  // Column chooser.
  void ToggleColumnChooser();
  bool ColumnChooserVisible() const;
  TGridColumnChooser* ColumnChooser() const { return FChooser; }

  // Row heights (0: automatic).
  void SetRowHeight(int height);
  int RowHeight() const;

  // Rows.
  QList<int> SelectedSourceRows() const;
  int FocusedSourceRow() const;
  // All rows that pass the filter (groups expanded), the visible columns in their order, display
  // texts: a line of captions first, a tab between cells, CR LF between lines. Cells a spreadsheet
  // would run as formulas get an apostrophe first; tabs and line breaks in cells become blanks.
  QString ExportText() const;
  // The same for the selected rows (the copy of Ctrl+C).
  QString SelectedRowsText() const;
  void CopySelectionToClipboard() const;

  // Column order, widths, visibility, sorting, grouping and footer summaries (not the filter)
  // in a section of the settings file. Unknown and damaged entries are ignored.
  void SaveLayout(TkivIniFile& ini, const QString& section) const;
  void LoadLayout(const TkivIniFile& ini, const QString& section);

  // The menus, built fresh for a column (for the grid's own context menus, and for tests).
  QMenu* HeaderMenu(int column, QWidget* parent);
  QMenu* GroupPanelMenu(int column, QWidget* parent);
  QMenu* FooterMenu(int column, QWidget* parent);
  QMenu* QuickCustomizationMenu(QWidget* parent);

  TGridGroupPanel* GroupPanel() const { return FGroupPanel; }
  TGridFilterBox* FilterBox() const { return FFilterBox; }
  TGridFooter* Footer() const { return FFooter; }
  TGridNavigator* Navigator() const { return FNavigator; }
  TGridHeader* Header() const;

 signals:
  void GroupPanelVisibilityChanged(bool visible);
  // Whoever showed or hid it (the header menu's "Filterleiste" too).
  void FilterRowVisibilityChanged(bool visible);
  void ColumnChooserVisibilityChanged(bool visible);

 private:
  void ModelRebuilt();
  void SyncSortIndicator();
  void HeaderSortClicked(int column, Qt::KeyboardModifiers modifiers);
  QString RowsText(const std::vector<int>& rows) const;
  void ApplyColumnWidths();
  // Every change of a column's width and visibility goes through these, so that the width of a
  // hidden column is known.
  void ResizeColumn(int column, int width);
  void HideColumn(int column, bool hidden);
  // The width of a column without one of its own: date-times fit, the rest take the default.
  int DefaultWidth(const TGridColumn& column) const;

  TGridModel* FModel;
  TGridGroupPanel* FGroupPanel;
  TGridFilterBox* FFilterBox;
  TGridFooter* FFooter;
  TGridNavigator* FNavigator;
  TGridColumnChooser* FChooser;
  std::vector<QString> FExpandedGroups;
  std::vector<int> FHiddenWidths;  // per column: its width while hidden
  bool FRememberExpanded = true;
};
