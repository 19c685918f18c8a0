/*
 * Tests of the result grid over an in-memory result table, with the clock injected so every
 * countdown is computed from a fixed moment. Rows reach the table while the grid is detached and
 * appear when it is attached again, which rebuilds the model in one step. From there the tests
 * read the model's texts, roles, sort order and footer, drive filters, grouping and export, toggle
 * row heights and ribbon actions, spy on repaints and signals, count picture decodes, and save and
 * load the layout through a settings file.
 */
#include <gtest/gtest.h>

#include <QBrush>
#include <QBuffer>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QFont>
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"
#include "app/main/result_grid.h"
#include "widgets/grid/grid_test_support.h"
#include "shell/kiv_ini_files.h"

namespace {

// The fixed "now" of every test. TDateTime counts in days, so Listing's daysLeft of 0.5 ends
// twelve hours after this moment.
const platform::TDateTime kNow = platform::EncodeDateTime(2026, 12, 13, 14, 0, 0);

// Every listing gets the same prices: a current price of 10.0 plus 4.5 shipping makes a Gesamt of
// 14.5. ListingType 2 is shown as "Auktion".
TResultRow Listing(const std::string& nr, const std::string& title, double daysLeft) {
  TResultRow row;
  row.Nr = nr;
  row.Title = title;
  row.SubTitle = "Untertitel von " + title;
  row.EndTime = kNow + daysLeft;
  row.CurrentPrice = 10.0;
  row.Gesamt = 14.5;
  row.ShippingCost = 4.5;
  row.Currency = "EUR";
  row.ListingType = 2;
  return row;
}

class ResultGridTest : public testing::Test {
 protected:
  // The clock returns the fixture's Now, so a test moves time by changing Now and then calling the
  // timer slot itself.
  void SetUp() override {
    GridTestApp();
    Grid = std::make_unique<TResultGrid>(Table);
    Grid->SetClock([this] { return Now; });
  }

  // Inserts four rows between Detach and Attach so the model is rebuilt once. "Regal" ends 0.1
  // days (2 h 24 min) before now, at 11:36, which the export test shows.
  void Fill() {
    Grid->Detach();
    Table.Insert(Listing("100", "Lampe", 2.5));
    Table.Insert(Listing("101", "Stuhl", 0.5));
    Table.Insert(Listing("102", "Tisch", 1.25));
    TResultRow ended = Listing("103", "Regal", -0.1);
    ended.RecentListing = "Y";
    Table.Insert(ended);
    Grid->Attach();
  }

  int Col(const char* name) const { return Grid->ColumnIndex(QString::fromLatin1(name)); }

  // Listing numbers in the order the model shows its rows, after its sort and filters.
  std::vector<std::string> Nrs() const {
    std::vector<std::string> nrs;
    for (int row : Grid->Model()->VisibleRows()) nrs.push_back(Grid->Results()->Row(row)->Nr);
    return nrs;
  }

  platform::TDateTime Now = kNow;
  TResultTable Table;
  std::unique_ptr<TResultGrid> Grid;
};

TEST_F(ResultGridTest, HasTheColumnsOfTheView) {
  const TGridColumns& columns = Grid->Columns();
  // The view has 31 columns. Their names, captions, widths, visibility and filter/group flags are
  // fixed when the grid is built.
  ASSERT_EQ(columns.size(), 31u);
  EXPECT_EQ(columns[0].Name.toStdString(), "ViewPicture");
  EXPECT_EQ(columns[1].Caption.toStdString(), "Artikel-Nr.");
  EXPECT_EQ(Grid->ColumnWidth(Col("ViewTitle")), 244);
  EXPECT_FALSE(Grid->ColumnVisible(Col("ViewSubTitle")));
  EXPECT_TRUE(Grid->ColumnVisible(Col("VieweBayPlus")));
  EXPECT_EQ(columns[static_cast<size_t>(Col("ViewCurrency"))].Caption.toStdString(), "Währung");
  EXPECT_EQ(columns[static_cast<size_t>(Col("ViewCategoryPath2"))].Caption.toStdString(), "Kategorie-Pfad 2");
  EXPECT_FALSE(columns[static_cast<size_t>(Col("ViewCountDown"))].Filterable);
  EXPECT_FALSE(columns[static_cast<size_t>(Col("ViewCountDown"))].Groupable);
}

// Sorted by the countdown, which is ascending end time: 103 (-0.1 days), 101 (0.5), 102 (1.25),
// 100 (2.5). The focus starts on the first of these.
TEST_F(ResultGridTest, SortedByTheCountdownAtStart) {
  Fill();
  EXPECT_EQ(Grid->Model()->SortColumn(), Col("ViewCountDown"));
  EXPECT_EQ(Nrs(), (std::vector<std::string>{"103", "101", "102", "100"}));
  EXPECT_EQ(Grid->FocusedRecord()->Nr, "103");
}

TEST_F(ResultGridTest, CountdownTextAndStylesArePaintedFromTheRows) {
  Fill();
  TGridModel* m = Grid->Model();
  const int countDown = Col("ViewCountDown");
  // DisplayText takes source rows. Source row 0 is 100, with 2.5 days left: whole days get a "T",
  // then hh:mm:ss. Under one day only the time is shown, and an ended listing reads "Beendet".
  EXPECT_EQ(m->DisplayText(0, countDown).toStdString(), "2T 12:00:00");   // 100
  EXPECT_EQ(m->DisplayText(1, countDown).toStdString(), "12:00:00");      // 101
  EXPECT_EQ(m->DisplayText(3, countDown).toStdString(), "Beendet");       // 103
  // Source row 3 is the ended 103: its cells get a light yellow background and red text. A row
  // with days left has no foreground role at all.
  const QModelIndex endedTitle = m->IndexOfSourceRow(3).siblingAtColumn(Col("ViewTitle"));
  EXPECT_EQ(m->data(endedTitle, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 128));
  EXPECT_EQ(m->data(endedTitle, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
  const QModelIndex laterTitle = m->IndexOfSourceRow(0).siblingAtColumn(Col("ViewTitle"));
  EXPECT_FALSE(m->data(laterTitle, Qt::ForegroundRole).isValid());
  // The clock moves on: after the next tick the listing of 2.5 days has one day less.
  Now += 1.0;
  Grid->TimerUpdateCountDownTimer();
  EXPECT_EQ(m->DisplayText(0, countDown).toStdString(), "1T 12:00:00");
}

// Collects the regions the viewport paints.
class TPaintedRegion : public QObject {
 public:
  QRegion Painted;
  // Adds every paint region the viewport receives. Returning false lets the paint itself go ahead.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// A tick paints again what the time changed, not the whole grid: the countdown cells of the rows
// in sight, and every cell of a listing that just came within its last day (it turns red).
TEST_F(ResultGridTest, TheCountdownTickPaintsTheCountdownCellsAndRowsTurningRed) {
  Fill();
  Grid->resize(900, 400);
  Grid->show();
  QWidget* viewport = Grid->View->viewport();
  // Lets the first paints finish before the spy is installed, so only the repaint caused by the
  // tick is collected.
  QCoreApplication::processEvents();
  TPaintedRegion spy;
  viewport->installEventFilter(&spy);
  // At +0.3 days, 102 has 0.95 days left and crosses below one day. 100 still has 2.2 days, and
  // 101 was already under a day before the tick, so neither of their titles changes colour.
  Now = kNow + 0.3;  // "Tisch" (102) now ends within a day, "Lampe" (100) not yet
  Grid->TimerUpdateCountDownTimer();
  QCoreApplication::processEvents();
  viewport->removeEventFilter(&spy);
  const TGridModel* m = Grid->Model();
  const auto cell = [&](int sourceRow, const char* column) {
    return Grid->View->visualRect(m->IndexOfSourceRow(sourceRow).siblingAtColumn(Col(column)));
  };
  // Every visible countdown cell is repainted, including the ended row.
  for (int row : {0, 1, 2, 3}) EXPECT_TRUE(spy.Painted.contains(cell(row, "ViewCountDown"))) << row;
  EXPECT_TRUE(spy.Painted.contains(cell(2, "ViewTitle")));
  EXPECT_TRUE(spy.Painted.contains(cell(2, "ViewGesamt")));
  // Rows whose colour did not change keep their other cells unpainted.
  EXPECT_FALSE(spy.Painted.intersects(cell(0, "ViewTitle")));
  EXPECT_FALSE(spy.Painted.intersects(cell(1, "ViewTitle")));
}

TEST_F(ResultGridTest, OnlyTheBuyItNowCellIsStruckOut) {
  TResultRow auction = Listing("200", "Uhr", 3.0);
  // An auction with bids and a buy-it-now price: only the buy-it-now cell gets a struck-out font.
  // The current price cell carries no font role at all.
  auction.BidCount = 3;
  auction.CurrentPrice = 1.00;
  auction.BuyItNowPrice = 20.0;
  Table.Insert(auction);
  Grid->Attach();
  TGridModel* m = Grid->Model();
  const QModelIndex row = m->IndexOfSourceRow(0);
  EXPECT_TRUE(m->data(row.siblingAtColumn(Col("ViewBuyItNowPrice")), Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_FALSE(m->data(row.siblingAtColumn(Col("ViewCurrentPrice")), Qt::FontRole).isValid());
}

TEST_F(ResultGridTest, DisplayFormatsAndListingTypeNames) {
  TResultRow row = Listing("300", "Lampe", 3.0);
  // No bid count shows as an empty cell. 99.46 is shown with one decimal and a German comma as
  // "99,5", and Gesamt with two as "14,50". "Y" becomes "Ja", and a flag that was never set
  // becomes "Nein".
  row.BidCount = std::nullopt;
  row.PositiveFeedback = 99.46;
  row.eBayPlus = "Y";
  Table.Insert(row);
  Grid->Attach();
  TGridModel* m = Grid->Model();
  EXPECT_EQ(m->DisplayText(0, Col("ViewGesamt")).toStdString(), "14,50");
  EXPECT_EQ(m->DisplayText(0, Col("ViewBidCount")).toStdString(), "");
  EXPECT_EQ(m->DisplayText(0, Col("ViewPositiveFeedback")).toStdString(), "99,5");
  EXPECT_EQ(m->DisplayText(0, Col("ViewListingType")).toStdString(), "Auktion");
  EXPECT_EQ(m->DisplayText(0, Col("VieweBayPlus")).toStdString(), "Ja");
  EXPECT_EQ(m->DisplayText(0, Col("ViewPayPal")).toStdString(), "Nein");
}

TEST_F(ResultGridTest, FooterCountsAndShowsTheLowestPrices) {
  Fill();
  TResultRow cheap = Listing("104", "Hocker", 4.0);
  cheap.CurrentPrice = 2.25;
  // Fill left the grid attached, so it is detached again for the new row.
  Grid->Detach();
  Table.Insert(cheap);
  Grid->Attach();
  EXPECT_TRUE(Grid->FooterVisible());
  EXPECT_EQ(Grid->FooterText(Col("ViewNr")).toStdString(), "5");
  EXPECT_EQ(Grid->FooterText(Col("ViewCurrentPrice")).toStdString(), "2,25");
  EXPECT_EQ(Grid->FooterText(Col("ViewGesamt")).toStdString(), "14,50");
  EXPECT_EQ(Grid->FooterText(Col("ViewTitle")).toStdString(), "");
}

TEST_F(ResultGridTest, PricesAreFilteredAsShownNotAsStoredInBinary) {
  Fill();
  TResultRow odd = Listing("104", "Hocker", 4.0);
  odd.ShippingCost = 4.99;
  odd.Gesamt = 4.99 + 12.5;  // 17.490000000000002
  // Makes sure the sum really differs from 17.49 in binary, so the test checks that the drop-down
  // and filters compare the displayed two-decimal text.
  ASSERT_NE(*odd.Gesamt, 17.49);
  Grid->Detach();
  Table.Insert(odd);
  Grid->Attach();
  const int gesamt = Col("ViewGesamt");
  EXPECT_TRUE(Grid->FilterDropDownEntries(gesamt).contains(QStringLiteral("17,49")));
  Grid->SetValueFilter(gesamt, QStringLiteral("17,49"));
  EXPECT_EQ(Nrs(), std::vector<std::string>{"104"});
  // The exported line of 104 begins with an empty first field before its number, because the
  // picture column comes first.
  EXPECT_NE(Grid->ExportText().indexOf(QStringLiteral("\r\n\t104\t")), -1) << "exported too";
  struct Case {
    TGridFilterOp Op;
    std::vector<std::string> Nrs;
  };
  // Against 17,49, every other row has 14.5: LessOrEqual keeps all five and Less keeps those four.
  // Equals and GreaterOrEqual keep only 104, and Greater keeps none. Rows stay in countdown order,
  // with 104 last at four days.
  const Case cases[] = {{TGridFilterOp::Equals, {"104"}},
                        {TGridFilterOp::LessOrEqual, {"103", "101", "102", "100", "104"}},
                        {TGridFilterOp::GreaterOrEqual, {"104"}},
                        {TGridFilterOp::Less, {"103", "101", "102", "100"}},
                        {TGridFilterOp::Greater, {}}};
  for (const Case& c : cases) {
    TGridColumnFilter filter;
    filter.Conditions.push_back({c.Op, QStringLiteral("17,49")});
    Grid->SetColumnFilter(gesamt, filter);
    EXPECT_EQ(Nrs(), c.Nrs) << GridFilterOpText(c.Op).toStdString();
  }
}

TEST_F(ResultGridTest, DetachedTheViewIgnoresInsertedRowsUntilReattached) {
  Fill();
  Grid->Detach();
  // Detaching empties the model, and rows inserted meanwhile stay out of it until Attach.
  EXPECT_EQ(Grid->Model()->rowCount(), 0);
  Table.EmptyDatabase();
  for (int i = 0; i < 1000; ++i) Table.Insert(Listing(std::to_string(5000 + i), "Artikel " + std::to_string(i), 1000 - i));
  EXPECT_EQ(Grid->Model()->rowCount(), 0);
  QSignalSpy rebuilt(Grid->Model(), &TGridModel::Rebuilt);
  Grid->Attach();
  // Attach rebuilds the model once for all 1000 rows, not once per row.
  EXPECT_EQ(rebuilt.count(), 1);
  ASSERT_EQ(Grid->Model()->rowCount(), 1000);
  // Row i ends 1000 - i days after now, so 5999 ends first, after one day, and 5000 last, after
  // 1000 days.
  EXPECT_EQ(Nrs().front(), "5999");  // the one ending first
  EXPECT_EQ(Nrs().back(), "5000");
}

TEST_F(ResultGridTest, TallRowsOnAndOffAlsoAfterADraggedBorder) {
  Fill();
  Grid->resize(900, 400);
  Grid->show();
  const int automatic = Grid->View->CurrentRowHeight();
  // Tall rows are 82 pixels high for every row. Switching them off goes back to the automatic
  // height, even after a height of 40 was set the way a dragged border sets it.
  Grid->ActSwitchRowHeightExecute(true);
  EXPECT_EQ(Grid->View->CurrentRowHeight(), 82);
  EXPECT_EQ(Grid->View->RowHeightOf(Grid->Model()->index(2, 0)), 82);
  Grid->ActSwitchRowHeightExecute(false);
  EXPECT_EQ(Grid->View->CurrentRowHeight(), automatic);
  Grid->SetRowHeight(40);  // as a dragged border leaves it
  Grid->ActSwitchRowHeightExecute(false);
  EXPECT_EQ(Grid->View->CurrentRowHeight(), automatic);
}

TEST_F(ResultGridTest, TogglesOfTheRibbon) {
  EXPECT_FALSE(Grid->GroupPanelVisible());
  // The group panel action returns the new state, so two calls give true and then false. The
  // column chooser toggles on each call. The countdown timer starts stopped, with a 1000 ms
  // interval, and only the search's idle hook starts it.
  EXPECT_TRUE(Grid->ActGroupPanelExecute());
  EXPECT_FALSE(Grid->ActGroupPanelExecute());
  Grid->ActFilterRowExecute(true);
  EXPECT_TRUE(Grid->FilterRowVisible());
  Grid->ActFilterRowExecute(false);
  EXPECT_FALSE(Grid->FilterRowVisible());
  Grid->ActDlgFieldSortExecute();
  EXPECT_TRUE(Grid->ColumnChooserVisible());
  Grid->ActDlgFieldSortExecute();
  EXPECT_FALSE(Grid->ColumnChooserVisible());
  EXPECT_FALSE(Grid->TimerUpdateCountDown->isActive());
  EXPECT_EQ(Grid->TimerUpdateCountDown->interval(), 1000);
}

TEST_F(ResultGridTest, ExportOfAFilteredGroupedReorderedView) {
  Fill();
  for (const char* name : {"ViewPicture", "ViewCategory", "ViewCategory2", "ViewCondition", "VieweBayPlus",
                           "ViewBuyItNowPrice", "ViewBidCount", "ViewCurrency", "ViewShippingCost", "ViewCurrentPrice"})
    Grid->SetColumnVisible(Col(name), false);
  Grid->MoveColumn(Col("ViewTitle"), 0);
  // Only titles containing "l" remain; "Tisch" drops out.
  Grid->SetFilterRowText(Col("ViewTitle"), QStringLiteral("l"));  // Lampe, Stuhl, Regal
  Grid->GroupBy(Col("ViewEndTime"));
  Grid->CollapseAll();
  // Grouping and collapsing do not hide rows from the export. Columns come in the order shown,
  // with the title moved first, separated by tabs. Lines end in CRLF, with none after the last
  // line. End times: 14:00 - 2.4 h = 11:36, +0.5 days = 02:00 the next day, +2.5 days = 02:00 on
  // the 16th.
  EXPECT_EQ(Grid->ExportText().toStdString(),
            "Artikel\tArtikel-Nr.\tRestzeit\tGesamtpreis\tAngebotsende\r\n"
            "Regal\t103\tBeendet\t14,50\t13.12.2026 11:36:00\r\n"
            "Stuhl\t101\t12:00:00\t14,50\t14.12.2026 02:00:00\r\n"
            "Lampe\t100\t2T 12:00:00\t14,50\t16.12.2026 02:00:00");
}

TEST_F(ResultGridTest, ItemActionsHearOfDoubleClicksAndTheFocusedRow) {
  Fill();
  Grid->resize(900, 400);
  Grid->show();
  QSignalSpy focused(Grid.get(), &TResultGrid::ViewFocusedRecordChanged);
  QSignalSpy doubleClicked(Grid.get(), &TResultGrid::ViewCellDblClick);
  const QModelIndex second = Grid->Model()->index(1, Col("ViewTitle"));
  // Moving the current index reports the focused record as a pointer to its row. A double click on
  // the same cell reports that row again through ViewCellDblClick.
  Grid->View->setCurrentIndex(second);
  ASSERT_GE(focused.count(), 1);
  EXPECT_EQ(focused.last().at(0).value<const TResultRow*>()->Nr, "101");
  QTest::mouseDClick(Grid->View->viewport(), Qt::LeftButton, {}, Grid->View->visualRect(second).center());
  ASSERT_EQ(doubleClicked.count(), 1);
  EXPECT_EQ(doubleClicked.at(0).at(0).value<const TResultRow*>()->Nr, "101");
}

TEST_F(ResultGridTest, SelectedRecordsInTheOrderShown) {
  Fill();
  QItemSelectionModel* selection = Grid->View->selectionModel();
  selection->select(Grid->Model()->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selection->select(Grid->Model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // SelectedRecords lists the rows in the order the view shows them: 103 before 100.
  const auto records = Grid->SelectedRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->Nr, "103");
  EXPECT_EQ(records[1]->Nr, "100");
}

TEST_F(ResultGridTest, PicturesAreDecodedOnceWhileScrolling) {
  QImage image(32, 24, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  image.save(&buffer, "PNG");
  // Five rows carry the same PNG bytes. After two grabs only one decode is counted, because later
  // cells and repaints take the picture from the delegate's cache.
  for (int i = 0; i < 5; ++i) {
    TResultRow row = Listing(std::to_string(700 + i), "Bild", 2.0 + i);
    row.Picture = std::string(png.constData(), static_cast<size_t>(png.size()));
    Table.Insert(row);
  }
  Grid->Attach();
  Grid->resize(900, 400);
  Grid->show();
  Grid->View->viewport()->grab();
  Grid->View->viewport()->grab();
  EXPECT_EQ(Grid->View->Delegate()->PictureDecodeCount(), 1);  // five rows of the same picture
}

TEST_F(ResultGridTest, LargePicturesAreDecodedOnceIntoTheirCellAndHugeOnesNever) {
  const auto monoPng = [](int side) {
    QImage image(side, side, QImage::Format_Mono);
    image.fill(1);
    QByteArray png;
    QBuffer buffer(&png);
    image.save(&buffer, "PNG");
    return png;
  };
  // 3000 × 3000 × 4 bytes are 36,000,000 bytes, about 34 MB, if decoded at full size. Instead it
  // is decoded once at the size of the tall cell.
  const QByteArray large = monoPng(3000);  // 34 MB once decoded at its own size
  for (int i = 0; i < 3; ++i) {
    TResultRow row = Listing(std::to_string(800 + i), "Bild", 2.0 + i);
    row.Picture = large.toStdString();
    Table.Insert(row);
  }
  Grid->Attach();
  Grid->ActSwitchRowHeightExecute(true);
  Grid->resize(900, 400);
  Grid->show();
  TGridDelegate* delegate = Grid->View->Delegate();
  Grid->View->viewport()->grab();
  Grid->View->viewport()->grab();
  EXPECT_EQ(delegate->PictureDecodeCount(), 1) << "decoded into the cell's size once, then taken from the cache";
  const QPixmap shown = delegate->Picture(large, QSize(62, 80));
  // A square picture in a 62 × 80 cell is scaled to fit the narrower side and keeps its aspect
  // ratio: 62 × 62.
  EXPECT_EQ(shown.size(), QSize(62, 62));
  // 5600 x 5600 declared: not decoded at all, at no repaint.
  const QByteArray huge = monoPng(5600);
  const int decodes = delegate->PictureDecodeCount();
  // Asking twice for the 5600-pixel picture returns null both times and leaves the decode count as
  // it was.
  EXPECT_TRUE(delegate->Picture(huge, QSize(62, 80)).isNull());
  EXPECT_TRUE(delegate->Picture(huge, QSize(62, 80)).isNull());
  EXPECT_EQ(delegate->PictureDecodeCount(), decodes);
}

TEST_F(ResultGridTest, LayoutInTheSettingsFile) {
  QTemporaryDir dir;
  TkivIniFile ini(dir.path() + "/Virelo.ini");
  Grid->SetColumnVisible(Col("ViewSubTitle"), true);
  Grid->SortBy(QStringLiteral("ViewTitle"), Qt::AscendingOrder);
  // Column visibility and the sort column are written to the section and applied to a second grid
  // over the same table.
  Grid->SaveLayout(ini, QStringLiteral("FrmMain.View"));
  TResultGrid other(Table);
  other.LoadLayout(ini, QStringLiteral("FrmMain.View"));
  EXPECT_TRUE(other.ColumnVisible(Col("ViewSubTitle")));
  EXPECT_EQ(other.Model()->SortColumn(), Col("ViewTitle"));
  // A section of garbage leaves the start-up layout.
  ini.EraseSection(QStringLiteral("FrmMain.View"));
  // A LayoutVersion that cannot be read makes LoadLayout keep the start-up layout: subtitle hidden
  // and sorted by the countdown.
  ini.WriteString(QStringLiteral("FrmMain.View"), QStringLiteral("LayoutVersion"), QStringLiteral("x"));
  ini.WriteString(QStringLiteral("FrmMain.View"), QStringLiteral("ViewSubTitle"), QStringLiteral("1,1,1"));
  TResultGrid third(Table);
  third.LoadLayout(ini, QStringLiteral("FrmMain.View"));
  EXPECT_FALSE(third.ColumnVisible(Col("ViewSubTitle")));
  EXPECT_EQ(third.Model()->SortColumn(), Col("ViewCountDown"));
}

TEST_F(ResultGridTest, HiddenColumnsKeepTheirWidthsAcrossRestarts) {
  QTemporaryDir dir;
  TkivIniFile ini(dir.path() + "/Virelo.ini");
  const QString section = QStringLiteral("FrmMain.View");
  Grid->SetColumnWidth(Col("ViewTitle"), 300);
  // Hiding a column keeps its width, so showing it again gives back 300.
  Grid->SetColumnVisible(Col("ViewTitle"), false);
  EXPECT_EQ(Grid->ColumnWidth(Col("ViewTitle")), 300);
  Grid->SaveLayout(ini, section);
  // Two more starts and closes, then both hidden columns come back as wide as they were.
  for (int start = 0; start < 2; ++start) {
    TResultGrid next(Table);
    next.LoadLayout(ini, section);
    next.SaveLayout(ini, section);
  }
  TResultGrid last(Table);
  last.LoadLayout(ini, section);
  last.SetColumnVisible(Col("ViewSubTitle"), true);
  last.SetColumnVisible(Col("ViewTitle"), true);
  // 165 is the start-up width of the subtitle column, which was never shown or resized.
  EXPECT_EQ(last.ColumnWidth(Col("ViewSubTitle")), 165);
  EXPECT_EQ(last.ColumnWidth(Col("ViewTitle")), 300);
  // A hidden column stored 1 wide by an earlier version keeps its start-up width.
  ini.WriteString(section, QStringLiteral("ViewSubTitle"), QStringLiteral("3,1,0,-1,0,0"));
  TResultGrid repaired(Table);
  repaired.LoadLayout(ini, section);
  repaired.SetColumnVisible(Col("ViewSubTitle"), true);
  EXPECT_EQ(repaired.ColumnWidth(Col("ViewSubTitle")), 165);
}

}  // namespace
