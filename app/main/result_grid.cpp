/*
 * Builds the result grid: its column set, a model over the result table, and a one-second timer
 * that moves the countdown clock on. Detach and Attach drop the table's rows from the model or
 * take them again, and Attach reads the clock first so the countdown is current when the rows
 * return. Each timer tick stores the new time in the model and repaints only the region that
 * CountDownRegion finds changed, comparing each visible row's style before and after. Records are
 * looked up by source row through the model, so the view's sorting and grouping do not change
 * which record is returned.
 */
#include "app/main/result_grid.h"

#include <QHeaderView>
#include <QRegion>

#include "app/core/result_view_rules.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"
#include "platform/timezone.h"

namespace {

// Local time is UTC minus the zone bias in minutes, turned into milliseconds: a bias of -60 adds
// 60 × 60000 ms, one hour.
platform::TDateTime NowLocal() {
  return platform::IncMilliSecond(platform::NowUTC(), -static_cast<int64_t>(platform::CurrentTimeZoneBias()) * 60000);
}

TGridColumn Column(const char* name, const char* field, const char* caption, int width, bool visible,
                   TGridKind kind = TGridKind::Text, const char* format = "") {
  TGridColumn c;
  c.Name = QString::fromLatin1(name);
  c.Field = QString::fromLatin1(field);
  c.Caption = QString::fromUtf8(caption);
  c.Width = width;
  c.Visible = visible;
  c.Kind = kind;
  c.DisplayFormat = QString::fromLatin1(format);
  // Number columns align right and yes/no columns are centred; other kinds keep the column's
  // default alignment.
  if (kind == TGridKind::Number) c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
  if (kind == TGridKind::YesNo) c.Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  return c;
}

}  // namespace

TGridColumns TResultGrid::ViewColumns() {
  using K = TGridKind;
  TGridColumns columns = {
      Column("ViewPicture", "Picture", "Bild", 0, true, K::Picture),
      Column("ViewNr", "Nr", "Artikel-Nr.", 85, true),
      Column("ViewTitle", "Title", "Artikel", 244, true),
      Column("ViewSubTitle", "SubTitle", "Untertitel", 165, false),
      Column("ViewCountDown", "CountDown", "Restzeit", 76, true, K::Custom),
      Column("ViewGesamt", "Gesamt", "Gesamtpreis", 67, true, K::Number, "0.00"),
      Column("ViewBuyItNowPrice", "BuyItNowPrice", "Sofort kaufen", 72, true, K::Number, "0.00"),
      Column("ViewCurrentPrice", "CurrentPrice", "Preis", 0, true, K::Number, "0.00"),
      Column("ViewShippingCost", "ShippingCost", "Versandkosten", 77, true, K::Number, "0.00"),
      Column("ViewCurrency", "Currency", "Währung", 50, true),
      Column("ViewBidCount", "BidCount", "Gebote", 0, true, K::Number, "#"),
      Column("ViewCategory", "Category", "Kategorie", 106, true),
      Column("ViewCategory2", "Category2", "Kategorie 2", 106, true),
      Column("ViewStartTime", "StartTime", "Start", 0, false, K::DateTime),
      Column("ViewEndTime", "EndTime", "Angebotsende", 0, true, K::DateTime),
      Column("ViewCondition", "Condition", "Artikelzustand", 87, true),
      Column("VieweBayPlus", "eBayPlus", "eBay Plus", 80, true, K::YesNo),
      Column("ViewListingType", "ListingType", "Angebotstyp", 0, false, K::Number),
      Column("ViewPositiveFeedback", "PositiveFeedback", "Positives Feedback", 97, false, K::Number, "0.#"),
      Column("ViewFeedbackScore", "FeedbackScore", "Bewertungspunkte", 82, false, K::Number),
      Column("ViewTopRatedSeller", "TopRatedSeller", "Top-Bewertung", 50, false, K::YesNo),
      Column("ViewLocation", "Location", "Artikelstandort", 0, false),
      Column("ViewLand", "Land", "Land", 110, false),
      Column("ViewPostalCode", "PostalCode", "PLZ", 49, false),
      Column("ViewPayPal", "PayPal", "PayPal", 38, false, K::YesNo),
      Column("ViewBestOfferEnabled", "BestOfferEnabled", "Preisvorschlag", 38, false, K::YesNo),
      Column("ViewSellerUserName", "SellerUserName", "Verkäufer", 100, false),
      Column("ViewStoreName", "StoreName", "Shop", 100, false),
      Column("ViewRecentListing", "RecentListing", "Neues Angebot", 70, false, K::YesNo),
      Column("ViewCategoryPath", "CategoryPath", "Kategorie-Pfad", 184, false),
      Column("ViewCategoryPath2", "CategoryPath2", "Kategorie-Pfad 2", 184, false),
  };
  // These fix-ups index the list by the model's column constants, so the list above must stay in
  // the model's column order, the order of its field names.
  TGridColumn& picture = columns[TResultGridModel::ColPicture];
  picture.Sortable = picture.Filterable = picture.Groupable = false;
  TGridColumn& countDown = columns[TResultGridModel::ColCountDown];
  countDown.Alignment = Qt::AlignRight | Qt::AlignVCenter;
  countDown.Filterable = countDown.Groupable = false;
  TGridColumn& listingType = columns[TResultGridModel::ColListingType];
  listingType.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
  // Listing type codes 1 to 5 get display names; other codes have no entry in ValueNames.
  for (int code = 1; code <= 5; ++code) listingType.ValueNames[code] = ListingTypeName(code);
  // The footer counts the article numbers and shows the lowest value of each of the four price
  // columns.
  columns[TResultGridModel::ColNr].Summary = TGridSummary::Count;
  for (int c : {TResultGridModel::ColCurrentPrice, TResultGridModel::ColShippingCost, TResultGridModel::ColGesamt,
                TResultGridModel::ColBuyItNowPrice})
    columns[static_cast<size_t>(c)].Summary = TGridSummary::Min;
  return columns;
}

TResultGrid::TResultGrid(const TResultTable& table, QWidget* parent)
    : TGrid(parent), TimerUpdateCountDown(new QTimer(this)), FResults(new TResultGridModel(table, this)), FClock(NowLocal) {
  TimerUpdateCountDown->setObjectName(QStringLiteral("TimerUpdateCountDown"));
  TimerUpdateCountDown->setInterval(kCountDownInterval);
  connect(TimerUpdateCountDown, &QTimer::timeout, this, &TResultGrid::TimerUpdateCountDownTimer);
  FResults->SetBaseFont(font());
  // The model gets a time before the sort below, so the countdown column it sorts by already has
  // values.
  FResults->SetNow(FClock());
  SetColumns(ViewColumns());
  SetSourceModel(FResults);
  SortBy(QStringLiteral("ViewCountDown"), Qt::AscendingOrder);
  SetFooterVisible(true);
  View->setAccessibleName(QStringLiteral("Ergebnisliste"));
  // Both signals pass null when Row finds no row for the number, for instance while detached.
  connect(View, &TGridView::CellDblClick, this, [this](int row, int) { emit ViewCellDblClick(FResults->Row(row)); });
  connect(View, &TGridView::FocusedRecordChanged, this, [this](int row) { emit ViewFocusedRecordChanged(FResults->Row(row)); });
}

void TResultGrid::SetClock(std::function<platform::TDateTime()> clock) {
  FClock = std::move(clock);
  FResults->SetNow(FClock());
}

void TResultGrid::Detach() { FResults->Detach(); }

void TResultGrid::Attach() {
  FResults->SetNow(FClock());
  FResults->Attach();
}

// "before" is read from the model, not from the clock, so the region covers every change since the
// last stored time, also after SetClock or Attach.
void TResultGrid::TimerUpdateCountDownTimer() {
  const platform::TDateTime before = FResults->Now();
  const platform::TDateTime now = FClock();
  FResults->SetNow(now);
  View->viewport()->update(CountDownRegion(before, now));
}

// What the time changes among the rows in sight: the countdown cells, the whole of a listing
// that came within its last day (all of its cells turn red), and group rows, which span the row.
QRegion TResultGrid::CountDownRegion(platform::TDateTime before, platform::TDateTime now) const {
  const QWidget* viewport = View->viewport();
  const int width = viewport->width(), height = viewport->height();
  QRegion region;
  const int column = TResultGridModel::ColCountDown;
  // The countdown column, when shown, is repainted at full height each tick, because its text
  // changes every second.
  if (!View->isColumnHidden(column))
    region += QRect(View->header()->sectionViewportPosition(column), 0, View->header()->sectionSize(column), height);
  const TGridModel* model = View->GridModel();
  // Walks the visible indexes from the top of the viewport downwards and stops at the first cell
  // below the bottom edge.
  for (QModelIndex index = View->indexAt(QPoint(0, 0)); index.isValid(); index = View->indexBelow(index)) {
    const QRect cell = View->visualRect(index);
    if (cell.top() >= height) break;
    const int source = model->SourceRow(index);
    const TResultRow* row = source < 0 ? nullptr : FResults->Row(source);
    // A negative source row is a group row and is always repainted across the full width; a data
    // row is repainted only when its style differs between the two times.
    const bool whole = source < 0 || (row && ViewStylesGetContentStyle(*row, false, before) !=
                                                 ViewStylesGetContentStyle(*row, false, now));
    if (whole) region += QRect(0, cell.top(), width, cell.height());
  }
  return region;
}

void TResultGrid::ActFilterRowExecute(bool checked) { SetFilterRowVisible(checked); }

bool TResultGrid::ActGroupPanelExecute() {
  SetGroupPanelVisible(!GroupPanelVisible());
  return GroupPanelVisible();
}

void TResultGrid::ActDlgFieldSortExecute() { ToggleColumnChooser(); }

void TResultGrid::ActSwitchRowHeightExecute(bool checked) { SetRowHeight(checked ? kTallRowHeight : 0); }

// A focused source row of -1, or one beyond the model's rows, gives null.
const TResultRow* TResultGrid::FocusedRecord() const { return FResults->Row(FocusedSourceRow()); }

// Selected source rows that map to no model row, as happens while detached, are skipped.
std::vector<const TResultRow*> TResultGrid::SelectedRecords() const {
  std::vector<const TResultRow*> records;
  for (int row : SelectedSourceRows())
    if (const TResultRow* r = FResults->Row(row)) records.push_back(r);
  return records;
}
