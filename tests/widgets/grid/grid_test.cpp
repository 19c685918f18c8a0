/*
 * Drives a whole TGrid over a QStandardItemModel: sorting, grouping, the filter row, the drop-down
 * and the custom filter, export and clipboard text, footer summaries, the navigator, layouts
 * stored in an ini file, row height, the column chooser, changing sources and computed columns.
 * Most tests call Fill for six listings whose titles mix case and umlauts and whose end times fall
 * on three days. Expected texts use German number and date forms. Grid model rows are shown rows,
 * while FocusedSourceRow, VisibleRows and DisplayText work with rows of Source.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "widgets/grid/grid.h"
#include "widgets/grid/grid_dialogs.h"
#include "widgets/grid/grid_header.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_panels.h"
#include "widgets/grid/grid_view.h"
#include "grid_test_support.h"
#include "platform/datetime.h"
#include "shell/kiv_ini_files.h"

namespace {

// A moment on 14.12.2025 and the days around it.
double Day(double offset) { return platform::EncodeDateTime(2025, 12, 14) + offset; }

// Collects the shown texts of one column in the order that VisibleRows gives, which follows the
// sort, the filter and the grouping.
std::vector<std::string> Column(const TGrid& grid, int column) {
  std::vector<std::string> texts;
  for (int row : grid.Model()->VisibleRows()) texts.push_back(grid.Model()->DisplayText(row, column).toStdString());
  return texts;
}

class GridTest : public testing::Test {
 protected:
  void SetUp() override { GridTestApp(); }

  // Listings: title, price, end, bids.
  void Fill() {
    // Source rows 0 to 5 are Zange, äpfel, Apfel, Öl, oma and Birne. The day fractions give the
    // times: 0.25 is 06:00, 0.75 is 18:00 and 1.10 is 02:24 on the next day. Öl ends on the day
    // before, Apfel and oma on the day after, and the other three on the base day.
    Source.reset(TableModel({"Title", "Price", "EndTime", "Bids"},
                            {{"Zange", 5.0, Day(0.25), 3},
                             {"äpfel", 1.5, Day(0.75), 0},
                             {"Apfel", 2.0, Day(1.10), 1},
                             {"Öl", 9.99, Day(-0.10), 2},
                             {"oma", 4.0, Day(1.90), 0},
                             {"Birne", 3.0, Day(0.50), 5}}));
    // GridColumn prefixes each name with "View", and that name is what SortBy and the layout
    // entries use.
    Grid.SetColumns({GridColumn("Title"), GridColumn("Price", TGridKind::Number, "0.00"),
                     GridColumn("EndTime", TGridKind::DateTime), GridColumn("Bids", TGridKind::Number, "#")});
    Grid.SetSourceModel(Source.get());
  }

  std::unique_ptr<QStandardItemModel> Source;
  TGrid Grid;
};

TEST_F(GridTest, TextsSortByTheLocaleIgnoringCase) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewTitle"), Qt::AscendingOrder);
  // The locale collation puts an umlaut next to its base letter and ignores case, so Öl falls
  // between Birne and oma.
  EXPECT_EQ(Column(Grid, 0), (std::vector<std::string>{"Apfel", "äpfel", "Birne", "Öl", "oma", "Zange"}));
  Grid.SortBy(QStringLiteral("ViewTitle"), Qt::DescendingOrder);
  EXPECT_EQ(Column(Grid, 0).front(), "Zange");
}

TEST_F(GridTest, NumbersAndDatesSortByValue) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewPrice"), Qt::AscendingOrder);
  EXPECT_EQ(Column(Grid, 1), (std::vector<std::string>{"1,50", "2,00", "3,00", "4,00", "5,00", "9,99"}));
  Grid.SortBy(QStringLiteral("ViewEndTime"), Qt::AscendingOrder);
  // End times ascending: Öl (-0.10), Zange (0.25), Birne (0.50), äpfel (0.75), Apfel (1.10), oma
  // (1.90).
  EXPECT_EQ(Column(Grid, 0), (std::vector<std::string>{"Öl", "Zange", "Birne", "äpfel", "Apfel", "oma"}));
}

TEST_F(GridTest, AfterASortTheFirstRowHasTheFocus) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewPrice"), Qt::DescendingOrder);
  // A descending sort by price puts Öl first, which is source row 3. After the next sort the focus
  // goes back to the first row even though shown row 4 had it.
  EXPECT_EQ(Grid.FocusedSourceRow(), 3);  // "Öl", 9.99
  Grid.View->setCurrentIndex(Grid.Model()->index(4, 0));
  Grid.SortBy(QStringLiteral("ViewPrice"), Qt::AscendingOrder);
  EXPECT_EQ(Grid.FocusedSourceRow(), 1);  // "äpfel", 1.50
}

TEST_F(GridTest, HeaderClickSortsAndClickAgainTurnsTheOrder) {
  Fill();
  Grid.show();
  QHeaderView* header = Grid.View->header();
  // The click lands 10 px into the section of logical column 1, at half the header's height.
  const QPoint onPrice(header->sectionViewportPosition(1) + 10, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onPrice);
  EXPECT_EQ(Grid.Model()->SortColumn(), 1);
  EXPECT_EQ(Grid.Model()->SortOrder(), Qt::AscendingOrder);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onPrice);
  EXPECT_EQ(Grid.Model()->SortOrder(), Qt::DescendingOrder);
  EXPECT_EQ(header->sortIndicatorSection(), 1);
}

TEST_F(GridTest, ChangeOfOneSourceRowRepaintsThatRowOnly) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewPrice"), Qt::AscendingOrder);  // "Zange" (row 0) comes fifth
  QSignalSpy changed(Grid.Model(), &QAbstractItemModel::dataChanged);
  Source->setData(Source->index(0, 3), 4);  // bids of "Zange": not sorted, filtered or grouped by
  // Bids is not used for sorting, filtering or grouping, so the change emits a single dataChanged
  // that spans the whole shown row and moves nothing.
  ASSERT_EQ(changed.size(), 1);
  const QModelIndex from = changed[0][0].value<QModelIndex>();
  const QModelIndex to = changed[0][1].value<QModelIndex>();
  EXPECT_EQ(from.row(), 4);
  EXPECT_EQ(to.row(), 4);
  EXPECT_EQ(from.column(), 0);
  EXPECT_EQ(to.column(), Grid.Model()->columnCount() - 1);
  EXPECT_EQ(Column(Grid, 3)[4], "4");
}

TEST_F(GridTest, GroupingByADateTimeGroupsByCalendarDay) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewTitle"), Qt::AscendingOrder);
  Grid.GroupBy(2);
  TGridModel* m = Grid.Model();
  ASSERT_EQ(m->rowCount(), 3);  // 13., 14. and 15.12.2025
  EXPECT_EQ(m->data(m->index(0, 0)).toString().toStdString(), "EndTime: 13.12.2025 (1)");
  // The group text is "caption: value (count)". The base day holds Zange, äpfel and Birne, the day
  // before holds Öl, and the day after holds Apfel and oma.
  EXPECT_EQ(m->data(m->index(1, 0)).toString().toStdString(), "EndTime: 14.12.2025 (3)");
  EXPECT_EQ(m->data(m->index(2, 0)).toString().toStdString(), "EndTime: 15.12.2025 (2)");
  // Inside a day the rows follow the sorted column.
  const QModelIndex day = m->index(1, 0);
  // Inside the base-day group the rows follow the title sort, not the source order.
  ASSERT_EQ(m->rowCount(day), 3);
  EXPECT_EQ(m->data(m->index(0, 0, day)).toString().toStdString(), "äpfel");
  EXPECT_EQ(m->data(m->index(1, 0, day)).toString().toStdString(), "Birne");
  EXPECT_EQ(m->data(m->index(2, 0, day)).toString().toStdString(), "Zange");
}

TEST_F(GridTest, GroupsNestAndKeepTheirExpandedStateAcrossASort) {
  Fill();
  Grid.GroupBy(2);
  // The second GroupBy is added as the inner level, so each day holds groups by bids.
  Grid.GroupBy(3);
  TGridModel* m = Grid.Model();
  const QModelIndex day = m->index(1, 0);
  ASSERT_TRUE(m->IsGroupRow(m->index(0, 0, day)));
  Grid.View->expand(day);
  Grid.SortBy(QStringLiteral("ViewPrice"), Qt::DescendingOrder);
  // The base-day group was expanded before the sort and is expected to stay at shown row 1 and
  // stay expanded, while row 0 stays collapsed.
  EXPECT_TRUE(Grid.View->isExpanded(m->index(1, 0)));
  EXPECT_FALSE(Grid.View->isExpanded(m->index(0, 0)));
}

TEST_F(GridTest, FilterDropDownListsOnlyValuesOfTheFilteredRows) {
  Fill();
  Grid.SetValueFilter(2, QStringLiteral("14.12.2025"));
  // Only the three listings that end on the base day pass the date filter.
  EXPECT_EQ(Grid.Model()->VisibleRows().size(), 3u);
  const QStringList entries = Grid.FilterDropDownEntries(0);
  // Two fixed entries come first, then the distinct titles of the filtered rows in collation
  // order.
  EXPECT_EQ(entries, (QStringList{"(Alle)", "(Benutzerdefiniert...)", "äpfel", "Birne", "Zange"}));
  // The filtered column itself still offers every day, so that another one can be picked.
  EXPECT_EQ(Grid.FilterDropDownEntries(2).size(), 2 + 3);
}

TEST_F(GridTest, FilterRowFiltersAsYouType) {
  Fill();
  Grid.SetFilterRowVisible(true);
  Grid.show();
  QLineEdit* editor = Grid.Header()->FilterRow()->Editor(0);
  ASSERT_NE(editor, nullptr);
  // "pf" is matched as a substring without regard to case, so "äpfel" and "Apfel" remain, and the
  // summary reads the condition back in German.
  QTest::keyClicks(editor, QStringLiteral("pf"));
  EXPECT_EQ(Column(Grid, 0), (std::vector<std::string>{"äpfel", "Apfel"}));
  EXPECT_EQ(Grid.Model()->FilterSummary().toStdString(), "Title enthält 'pf'");
  // Two backspaces empty the editor, and an empty filter-row text removes the condition, so all
  // six rows return.
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Backspace);
  EXPECT_EQ(Grid.Model()->VisibleRows().size(), 6u);
}

TEST_F(GridTest, FilterBoxSwitchesTheFilterOffAndClearsIt) {
  Fill();
  Grid.SetFilterRowText(0, QStringLiteral("a"));
  ASSERT_EQ(Grid.Model()->VisibleRows().size(), 3u);  // Zange, Apfel, oma; "ä" is no "a"
  // Switching filtering off shows every row but keeps the filter, so switching it back on gives
  // the same three rows, and only ClearFilter removes it.
  Grid.Model()->SetFilterEnabled(false);
  EXPECT_EQ(Grid.Model()->VisibleRows().size(), 6u);
  Grid.Model()->SetFilterEnabled(true);
  EXPECT_EQ(Grid.Model()->VisibleRows().size(), 3u);
  Grid.ClearFilter();
  EXPECT_FALSE(Grid.Model()->HasFilter());
  EXPECT_EQ(Grid.Model()->VisibleRows().size(), 6u);
}

TEST_F(GridTest, CustomFilterJoinsTwoConditions) {
  Fill();
  // The dialog gets the caption and no values or current filter. It joins Price < 2 OR Price >=
  // 9,5, and the value typed with a comma is read as 9.5, so only 1,50 and 9,99 pass.
  TGridCustomFilterDialog dialog(QStringLiteral("Price"), {}, {});
  dialog.Operator(0)->setCurrentIndex(dialog.Operator(0)->findData(static_cast<int>(TGridFilterOp::Less)));
  dialog.Value(0)->setEditText(QStringLiteral("2"));
  dialog.OrButton()->setChecked(true);
  dialog.Operator(1)->setCurrentIndex(dialog.Operator(1)->findData(static_cast<int>(TGridFilterOp::GreaterOrEqual)));
  dialog.Value(1)->setEditText(QStringLiteral("9,5"));
  Grid.SetColumnFilter(1, dialog.Filter());
  EXPECT_EQ(Column(Grid, 1), (std::vector<std::string>{"1,50", "9,99"}));
  EXPECT_EQ(Grid.Model()->FilterSummary().toStdString(), "Price ist kleiner als '2' oder Price ist größer oder gleich '9,5'");
}

TEST_F(GridTest, ExportTextFollowsTheViewAsShown) {
  Fill();
  Grid.SetColumnVisible(3, false);          // "Bids" hidden
  Grid.MoveColumn(1, 0);                    // "Price" first
  Grid.SetFilterRowText(0, QStringLiteral("e"));  // Zange, äpfel, Apfel, Birne
  Grid.SortBy(QStringLiteral("ViewPrice"), Qt::AscendingOrder);
  Grid.GroupBy(2);                          // collapsed groups by day
  Grid.CollapseAll();
  // The export follows the groups and then the price sort inside each day, and it lists the rows
  // of collapsed groups with no group lines. Apfel ends on the next day and so comes last even
  // though its 2,00 is lower than Birne's price. There is no line break after the last row.
  EXPECT_EQ(Grid.ExportText().toStdString(),
            "Price\tTitle\tEndTime\r\n"
            "1,50\täpfel\t14.12.2025 18:00:00\r\n"
            "3,00\tBirne\t14.12.2025 12:00:00\r\n"
            "5,00\tZange\t14.12.2025 06:00:00\r\n"
            "2,00\tApfel\t15.12.2025 02:24:00");
}

TEST_F(GridTest, ExportedCellsCannotRunAsFormulasOrBreakTheRow) {
  // Text cells that start with =, + or @ get a leading apostrophe. CR, LF and tab each become a
  // space, so "\r\n" becomes two spaces and the final "\n" a trailing space. An "=" inside the
  // text is kept, and the formatted -3,50 of the number column gets no apostrophe.
  Source.reset(TableModel({"Title", "Price"}, {{"=HYPERLINK(\"http://x\";\"Klick\")", -3.5},
                                               {"+++ SALE +++", 1.0},
                                               {"@SUM(A1:A9)", 2.0},
                                               {"-50% Rabatt", 3.0},
                                               {"Zeile eins\r\nZeile zwei\tmit Tab\n", 4.0},
                                               {"Lampe = hell", 5.0}}));
  Grid.SetColumns({GridColumn("Title"), GridColumn("Price", TGridKind::Number, "0.00")});
  Grid.SetSourceModel(Source.get());
  const std::string expected =
      "Title\tPrice\r\n"
      "'=HYPERLINK(\"http://x\";\"Klick\")\t-3,50\r\n"
      "'+++ SALE +++\t1,00\r\n"
      "'@SUM(A1:A9)\t2,00\r\n"
      "'-50% Rabatt\t3,00\r\n"
      "Zeile eins  Zeile zwei mit Tab \t4,00\r\n"
      "Lampe = hell\t5,00";
  EXPECT_EQ(Grid.ExportText().toStdString(), expected);
  Grid.View->selectAll();
  // With nothing sorted or filtered, copying every selected row gives exactly the export text.
  EXPECT_EQ(Grid.SelectedRowsText().toStdString(), expected);
}

TEST_F(GridTest, NavigatorCountsWithThousandsSeparatorsAsTheFooterDoes) {
  std::vector<std::vector<QVariant>> rows;
  // 1234 rows that share one Kind, so grouping by Kind gives a single group.
  for (int i = 0; i < 1234; ++i) rows.push_back({QStringLiteral("Artikel %1").arg(i), QStringLiteral("Lampe")});
  Source.reset(TableModel({"Title", "Kind"}, rows));
  TGridColumn title = GridColumn("Title");
  title.Summary = TGridSummary::Count;
  Grid.SetColumns({title, GridColumn("Kind")});
  Grid.SetSourceModel(Source.get());
  // Focusing the last row makes the navigator show the position and the total with a thousands
  // dot, as the footer count does.
  Grid.View->setCurrentIndex(Grid.Model()->index(1233, 0));
  const auto* info = Grid.Navigator()->findChild<QLabel*>(QStringLiteral("NavInfo"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->text().toStdString(), "Datensatz 1.234 von 1.234");
  EXPECT_EQ(Grid.FooterText(0).toStdString(), "1.234");
  Grid.GroupBy(1);
  EXPECT_EQ(Grid.Model()->index(0, 0).data().toString().toStdString(), "Kind: Lampe (1.234)");
}

TEST_F(GridTest, CopyTakesTheSelectedRows) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewTitle"), Qt::AscendingOrder);
  QItemSelectionModel* selection = Grid.View->selectionModel();
  // Sorted by title, shown rows 1 and 4 are äpfel and oma. Both have 0 bids, and the "#" format
  // shows 0 as empty, so each line ends in an empty cell.
  selection->select(Grid.Model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selection->select(Grid.Model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(Grid.SelectedRowsText().toStdString(),
            "Title\tPrice\tEndTime\tBids\r\n"
            "äpfel\t1,50\t14.12.2025 18:00:00\t\r\n"
            "oma\t4,00\t15.12.2025 21:36:00\t");
}

TEST_F(GridTest, FooterSummariesOverTheFilteredRows) {
  Fill();
  Grid.SetSummary(0, TGridSummary::Count);
  Grid.SetSummary(1, TGridSummary::Min);
  Grid.SetSummary(3, TGridSummary::Sum);
  // Count gives 6 rows, Min gives price 1,50, and Sum gives bids 3+0+1+2+0+5 = 11.
  EXPECT_EQ(Grid.FooterText(0).toStdString(), "6");
  EXPECT_EQ(Grid.FooterText(1).toStdString(), "1,50");
  EXPECT_EQ(Grid.Model()->SummaryHint(1, TGridSummary::Min).toStdString(), "Minimum: 1,50");
  EXPECT_EQ(Grid.FooterText(3).toStdString(), "11");
  Grid.SetFilterRowText(0, QStringLiteral("z"));
  // After the filter only Zange is left, so the count is 1 and the minimum is its own 5,00.
  EXPECT_EQ(Grid.FooterText(0).toStdString(), "1");
  EXPECT_EQ(Grid.FooterText(1).toStdString(), "5,00");
}

TEST_F(GridTest, IncrementalSearchInTheFocusedColumn) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewTitle"), Qt::AscendingOrder);
  Grid.View->keyboardSearch(QStringLiteral("b"));
  // The search runs in the focused column, which is the title column after the sort, and finds
  // Birne at source row 5.
  EXPECT_EQ(Grid.FocusedSourceRow(), 5);  // Birne
  Grid.View->keyboardSearch(QStringLiteral("i"));
  // No title starts with "i", so the focus stays on Birne.
  EXPECT_EQ(Grid.FocusedSourceRow(), 5);
}

TEST_F(GridTest, LayoutIsStoredAndRestored) {
  Fill();
  QTemporaryDir dir;
  // The ini file lives in a temporary directory that goes away with dir.
  TkivIniFile ini(dir.path() + "/Virelo.ini");
  Grid.SetColumnVisible(3, false);
  Grid.MoveColumn(2, 0);
  Grid.SetColumnWidth(0, 210);
  Grid.SortBy(QStringLiteral("ViewPrice"), Qt::DescendingOrder);
  Grid.GroupBy(2);
  Grid.SetSummary(1, TGridSummary::Max);
  Grid.SetFilterRowText(0, QStringLiteral("a"));
  Grid.SaveLayout(ini, QStringLiteral("FrmMain.View"));

  TGrid restored;
  restored.SetColumns(Grid.Columns());
  restored.SetSourceModel(Source.get());
  // The restored grid first shows column 3 and clears the summary, so the checks below prove that
  // LoadLayout overrides both.
  restored.SetColumnVisible(3, true);
  restored.SetSummary(1, TGridSummary::None);
  restored.LoadLayout(ini, QStringLiteral("FrmMain.View"));
  EXPECT_FALSE(restored.ColumnVisible(3));
  // EndTime moved to the front and Bids hidden leave the visual order {2, 0, 1}.
  EXPECT_EQ(restored.VisibleColumns(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(restored.ColumnWidth(0), 210);
  EXPECT_EQ(restored.Model()->SortColumn(), 1);
  EXPECT_EQ(restored.Model()->SortOrder(), Qt::DescendingOrder);
  EXPECT_EQ(restored.Model()->GroupColumns(), (std::vector<int>{2}));
  EXPECT_EQ(restored.Columns()[1].Summary, TGridSummary::Max);
  // Filters are not restored from a layout, while sort, grouping, widths and summaries are.
  EXPECT_FALSE(restored.Model()->HasFilter());
  // Loading keeps all four header sections, including the hidden one.
  EXPECT_EQ(restored.Header()->count(), 4);
}

TEST_F(GridTest, DamagedAndUnknownLayoutEntriesAreIgnored) {
  Fill();
  QTemporaryDir dir;
  TkivIniFile ini(dir.path() + "/Virelo.ini");
  const QString section = QStringLiteral("FrmMain.View");
  ini.WriteInteger(section, QStringLiteral("LayoutVersion"), 1);
  ini.WriteString(section, QStringLiteral("ViewTitle"), QStringLiteral("kaputt"));
  // Entries that cannot be read or have values out of range are dropped whole, an entry for an
  // unknown column is skipped, and a sort column that names an unknown column leaves the grid
  // unsorted.
  ini.WriteString(section, QStringLiteral("ViewPrice"), QStringLiteral("0,-5,1,-1,0,0"));
  ini.WriteString(section, QStringLiteral("ViewBids"), QStringLiteral("0,90,0,-1,0,9"));
  ini.WriteString(section, QStringLiteral("ViewEndTime"), QStringLiteral("0,120,1,-1,0,0"));
  ini.WriteString(section, QStringLiteral("ViewGone"), QStringLiteral("1,50,1,-1,0,0"));
  ini.WriteString(section, QStringLiteral("SortColumn"), QStringLiteral("ViewGone"));
  const int titleWidth = Grid.ColumnWidth(0);
  Grid.LoadLayout(ini, section);
  // The unreadable title entry leaves the title width as it was.
  EXPECT_EQ(Grid.ColumnWidth(0), titleWidth);
  EXPECT_TRUE(Grid.ColumnVisible(3));  // its summary 9 is out of range: the whole entry is ignored
  EXPECT_EQ(Grid.VisibleColumns().front(), 2);
  // The one valid entry, for EndTime, is applied: the column moves to the front at width 120.
  EXPECT_EQ(Grid.ColumnWidth(2), 120);
  EXPECT_EQ(Grid.Header()->count(), 4);
  EXPECT_EQ(Grid.Model()->SortColumn(), -1);
}

TEST_F(GridTest, EmptyViewShowsNoData) {
  Grid.SetColumns({GridColumn("Title")});
  // With no source model the grid has no rows, and the export is the caption line alone.
  EXPECT_EQ(Grid.Model()->rowCount(), 0);
  EXPECT_EQ(Grid.ExportText().toStdString(), "Title");
}

TEST_F(GridTest, RowHeightFollowsADraggedBorderAndComesBack) {
  Fill();
  Grid.resize(600, 300);
  Grid.show();
  const int automatic = Grid.View->CurrentRowHeight();
  const QRect first = Grid.View->visualRect(Grid.Model()->index(0, 0));
  QWidget* viewport = Grid.View->viewport();
  // The press lands on the bottom border of the first row, and the move is sent as an event that
  // carries the held left button, 30 px lower.
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, first.bottom()));
  QMouseEvent move(QEvent::MouseMove, QPointF(20, first.bottom() + 30), viewport->mapToGlobal(QPointF(20, first.bottom() + 30)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, first.bottom() + 30));
  EXPECT_EQ(Grid.View->CurrentRowHeight(), automatic + 30);
  // The dragged height holds for every row, not only the dragged one, and SetRowHeight(0) goes
  // back to the automatic height.
  EXPECT_EQ(Grid.View->RowHeightOf(Grid.Model()->index(3, 0)), automatic + 30);
  Grid.SetRowHeight(0);
  EXPECT_EQ(Grid.View->CurrentRowHeight(), automatic);
}

TEST_F(GridTest, ColumnChooserListsHiddenColumnsAndShowsThemAgain) {
  Fill();
  Grid.SetColumnVisible(1, false);
  Grid.ToggleColumnChooser();
  ASSERT_TRUE(Grid.ColumnChooserVisible());
  QListWidget* list = Grid.ColumnChooser()->List();
  // The chooser lists only the hidden columns, so it shows just Price.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "Price");
  // The double-click signal is emitted directly, and it shows the column again.
  emit list->itemDoubleClicked(list->item(0));
  EXPECT_TRUE(Grid.ColumnVisible(1));
  Grid.ToggleColumnChooser();
  EXPECT_FALSE(Grid.ColumnChooserVisible());
}

TEST_F(GridTest, TheLastVisibleColumnStays) {
  Grid.SetColumns({GridColumn("A"), GridColumn("B")});
  Grid.SetColumnVisible(0, false);
  Grid.SetColumnVisible(1, false);
  // Hiding the last visible column is refused, so B stays visible.
  EXPECT_TRUE(Grid.ColumnVisible(1));
}

TEST_F(GridTest, WorksOverAModelThatChanges) {
  Fill();
  Grid.SortBy(QStringLiteral("ViewTitle"), Qt::AscendingOrder);
  // The appended row is sorted into place at once, so "Aal" comes first by title.
  Source->appendRow({new QStandardItem(QStringLiteral("Aal")), new QStandardItem(QStringLiteral("1"))});
  EXPECT_EQ(Column(Grid, 0).front(), "Aal");
  Source->removeRows(0, 2);
  // Removing source rows 0 and 1 (Zange and äpfel) leaves 5 of the 7 rows.
  EXPECT_EQ(Grid.Model()->VisibleRows().size(), 5u);
}

// A computed column reads its value from the program, sorts and filters like a field, and is read
// anew when a field of its row changes.
TEST_F(GridTest, ComputedColumnFollowsTheFieldsItIsComputedFrom) {
  Fill();
  TGridColumns columns = Grid.Columns();
  TGridColumn sold = GridColumn("Sold");
  // With no field, the value comes only from Computed, which gets the source row and returns an
  // empty QVariant when there are no bids.
  sold.Field.clear();
  sold.Computed = [this](int row) -> QVariant {
    const int bids = Source->index(row, 3).data(Qt::EditRole).toInt();
    return bids > 0 ? QVariant(QStringLiteral("%1 Gebote").arg(bids)) : QVariant();
  };
  columns.push_back(sold);
  Grid.SetColumns(columns);
  Grid.SortBy(QStringLiteral("ViewSold"), Qt::AscendingOrder);
  // The two listings without bids give empty values, which sort first, and a computed column is
  // never editable.
  EXPECT_EQ(Column(Grid, 4), (std::vector<std::string>{"", "", "1 Gebote", "2 Gebote", "3 Gebote", "5 Gebote"}));
  EXPECT_FALSE(Grid.Model()->flags(Grid.Model()->index(0, 4)).testFlag(Qt::ItemIsEditable));

  Grid.Model()->SetColumnFilter(4, {{{TGridFilterOp::Equals, QStringLiteral("3 Gebote")}}});
  EXPECT_EQ(Column(Grid, 0), std::vector<std::string>{"Zange"});
  Source->setData(Source->index(0, 3), 4);  // the bids of "Zange" change, its computed text with them
  // The bids of Zange become 4, so its computed text turns into "4 Gebote" and no longer matches
  // the filter.
  EXPECT_TRUE(Column(Grid, 0).empty());
  Grid.Model()->ClearFilters();
  EXPECT_EQ(Column(Grid, 4).back(), "5 Gebote");
  // Unfiltered, the sorted values are "", "", 1, 2, 4 and 5 Gebote, so shown row 4 holds the new
  // text.
  EXPECT_EQ(Column(Grid, 4)[4], "4 Gebote");
}

}  // namespace
