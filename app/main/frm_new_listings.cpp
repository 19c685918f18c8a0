/*
 * Shows the watched listings not yet looked at in a window of their own and lets the user open,
 * copy or mail them. Reload reads them from a TWatchStore on the database into FListings and into
 * a QStandardItemModel whose rows match FListings by index, so a source row of the grid picks its
 * listing directly. Clicking a row, moving to it with the keyboard or running a command on it
 * marks it looked. MarkLooked writes that to the store, clears the row's "Neu" cell, updates the
 * count label and calls OnLooked. Looked rows stay in the list until the next Reload.
 */
#include "app/main/frm_new_listings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/core/item_actions.h"
#include "app/main/item_action_handlers.h"
#include "data/database.h"
#include "shell/ui/task_dialog.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"

namespace {

// colCount is both the number of columns and the size of kFields, so each TColumn indexes its
// field name; a new column needs an entry in both, placed before colCount.
enum TColumn { colNew, colSearch, colNr, colTitle, colPrice, colCurrency, colFirstSeen, colEnd, colCount };
const char* const kFields[colCount] = {"New", "Search", "Nr", "Title", "Price", "Currency", "FirstSeen", "EndTime"};

// Builds a grid column bound through Field to the model column whose header the constructor sets
// from the same kFields entry; Name is the grid's own column name, kept apart from the field.
TGridColumn Column(TColumn field, const char* name, const QString& caption, int width, TGridKind kind = TGridKind::Text) {
  TGridColumn c;
  c.Name = QString::fromLatin1(name);
  c.Field = QString::fromLatin1(kFields[field]);
  c.Caption = caption;
  c.Width = width;
  c.Kind = kind;
  return c;
}

TGridColumns NewListingColumns() {
  // Price is a number column formatted with two decimals; rows without a price get an empty cell
  // from Reload.
  TGridColumn price = Column(colPrice, "ViewPrice", QStringLiteral("Preis"), 80, TGridKind::Number);
  price.DisplayFormat = QStringLiteral("0.00");
  return {Column(colNew, "ViewNew", QStringLiteral("Neu"), 45, TGridKind::YesNo),
          Column(colSearch, "ViewSearch", QStringLiteral("Suche"), 140),
          Column(colNr, "ViewNr", QStringLiteral("Artikel-Nr."), 105),
          Column(colTitle, "ViewTitle", QStringLiteral("Artikel"), 300),
          price,
          Column(colCurrency, "ViewCurrency", QStringLiteral("Währung"), 65),
          Column(colFirstSeen, "ViewFirstSeen", QStringLiteral("Gefunden"), 140, TGridKind::DateTime),
          Column(colEnd, "ViewEndTime", QStringLiteral("Angebotsende"), 140, TGridKind::DateTime)};
}

// The action is made with owner as its parent, so Action() finds it by object name. It is also
// added to owner with a window-wide shortcut, so the key works wherever the focus is in this
// window, not only on the toolbar.
QAction* NewAction(QWidget* owner, const char* name, const QString& caption, const QString& hint, const QKeySequence& key = {}) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromUtf8(name));
  action->setToolTip(hint);
  action->setStatusTip(hint);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action);
  return action;
}

}  // namespace

TFrmNewListings::TFrmNewListings(TDatabase& db, QWidget* parent) : QWidget(parent, Qt::Window), FDb(db) {
  setObjectName(QStringLiteral("FrmNewListings"));
  setWindowTitle(QStringLiteral("Neue Angebote"));
  resize(1040, 420);
  // The header labels are the field names from kFields, the same names the grid columns carry in
  // their Field.
  FModel = new QStandardItemModel(0, colCount, this);
  for (int c = 0; c < colCount; ++c) FModel->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kFields[c]));

  auto* tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("ToolBar"));
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addAction(NewAction(this, "ActOpenAuction", QStringLiteral("Aufrufen"),
                             QStringLiteral("Markierte(n) Artikel im Webbrowser aufrufen"), QKeySequence(Qt::CTRL | Qt::Key_B)));
  tools->addAction(NewAction(this, "ActOpenGebotsübersicht", QStringLiteral("Gebotsübersicht"),
                             QStringLiteral("Gebotsübersicht des aktuellen Artikels aufrufen")));
  tools->addAction(NewAction(this, "ActCopyURL", QStringLiteral("Artikel-URL kopieren"),
                             QStringLiteral("Artikel-URL(s) in die Zwischenablage kopieren")));
  tools->addAction(NewAction(this, "ActCopyNr", QStringLiteral("Artikelnummer kopieren"),
                             QStringLiteral("Artikelnummer in die Zwischenablage kopieren")));
  tools->addAction(NewAction(this, "ActMailURLs", QStringLiteral("Artikel mailen"),
                             QStringLiteral("Artikel-URL(s) per E-Mail versenden")));
  FGrid = new TGrid(this);
  FGrid->setObjectName(QStringLiteral("Grd"));
  FGrid->SetColumns(NewListingColumns());
  FGrid->SetSourceModel(FModel);
  FLblCount = new QLabel(this);
  FLblCount->setObjectName(QStringLiteral("LblCount"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tools);
  layout->addWidget(FGrid, 1);
  layout->addWidget(FLblCount);

  connect(Action(QStringLiteral("ActOpenAuction")), &QAction::triggered, this, &TFrmNewListings::OpenSelected);
  connect(Action(QStringLiteral("ActOpenGebotsübersicht")), &QAction::triggered, this, &TFrmNewListings::OpenBidHistory);
  connect(Action(QStringLiteral("ActCopyURL")), &QAction::triggered, this, &TFrmNewListings::CopyAddresses);
  connect(Action(QStringLiteral("ActCopyNr")), &QAction::triggered, this, &TFrmNewListings::CopyNumber);
  connect(Action(QStringLiteral("ActMailURLs")), &QAction::triggered, this, &TFrmNewListings::MailSelected);
  connect(FGrid->View, &TGridView::CellDblClick, this, [this] { OpenSelected(); });
  connect(FGrid->View, &QAbstractItemView::clicked, this, [this] { MarkLooked(FocusedRow()); });
  // The user's moves through the rows with the keyboard; the grid's own focus on a rebuild is none.
  connect(FGrid->View, &TGridView::FocusedRecordChanged, this, [this](int row) {
    // Focus changes before the first show, during Reload or while the grid lacks keyboard focus do
    // not mark a listing looked.
    if (FShown && !FReloading && FGrid->View->hasFocus()) MarkLooked(row);
  });
  // The list is filled here, so the window has its rows before it is first shown.
  Reload();
}

QAction* TFrmNewListings::Action(const QString& name) const { return findChild<QAction*>(name); }

void TFrmNewListings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FShown = true;
}

void TFrmNewListings::Reload() {
  QList<TSeenListing> listings;
  QMap<QString, QString> names;
  // On a read error the message is shown and both lists stay empty, so the grid is cleared rather
  // than left with older rows.
  try {
    TWatchStore store(FDb);
    listings = store.Unlooked();
    names = store.SearchNames();
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(this, {TTaskKind::Error, QStringLiteral("Die neuen Angebote können nicht gelesen werden"), error.Message()});
  }
  // FReloading makes the focus handler ignore the focus changes caused by clearing and refilling
  // the model.
  FReloading = true;
  FListings = listings;
  FGrid->SetSourceModel(nullptr);  // one rebuild for all rows
  FModel->removeRows(0, FModel->rowCount());
  for (const TSeenListing& l : listings) {
    QList<QStandardItem*> row;
    auto item = [&row](const QVariant& value) {
      auto* cell = new QStandardItem;
      cell->setData(value, Qt::DisplayRole);
      cell->setEditable(false);
      row << cell;
    };
    // Every row read is unlooked, so its New cell starts true; MarkLooked later sets it to false.
    item(true);
    item(names.value(l.SearchId));
    item(l.ItemId);
    item(l.Title);
    item(l.Price ? QVariant(*l.Price) : QVariant());
    item(l.Currency);
    // Times are shown in local time; an invalid end time gives an empty cell rather than an
    // invalid date.
    item(l.FirstSeen.toLocalTime());
    item(l.EndTime.isValid() ? QVariant(l.EndTime.toLocalTime()) : QVariant());
    FModel->appendRow(row);
  }
  FGrid->SetSourceModel(FModel);
  FReloading = false;
  ShowCount();
}

void TFrmNewListings::ShowCount() {
  // RowCount counts all rows since the last Reload, and MarkedCount counts only those still marked
  // new. For example, 5 rows with 2 of them opened read 5 and 3.
  FLblCount->setText(QStringLiteral("%1 neue Angebote, davon %2 noch nicht angesehen").arg(RowCount()).arg(MarkedCount()));
}

int TFrmNewListings::RowCount() const { return FModel->rowCount(); }

int TFrmNewListings::MarkedCount() const {
  int marked = 0;
  for (int r = 0; r < FModel->rowCount(); ++r) marked += FModel->item(r, colNew)->data(Qt::DisplayRole).toBool() ? 1 : 0;
  return marked;
}

int TFrmNewListings::FocusedRow() const { return FGrid->View->FocusedSourceRow(); }

QString TFrmNewListings::Text(int sourceRow, int column) const { return FModel->item(sourceRow, column)->text(); }

void TFrmNewListings::MarkLooked(int sourceRow) {
  // A row of -1 comes from having no focused row; rows past the end of FListings are ignored as
  // well.
  if (sourceRow < 0 || sourceRow >= FListings.size()) return;
  QStandardItem* marker = FModel->item(sourceRow, colNew);
  // A row that is already looked is neither written again nor reported through OnLooked.
  if (!marker->data(Qt::DisplayRole).toBool()) return;
  try {
    TWatchStore(FDb).MarkLooked(FListings[sourceRow].SearchId, FListings[sourceRow].ItemId);
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(this, {TTaskKind::Error, QStringLiteral("Das Angebot kann nicht als gesehen markiert werden"), error.Message()});
    // On failure the cell stays marked, so the row can be marked looked again later.
    return;
  }
  marker->setData(false, Qt::DisplayRole);
  ShowCount();
  if (OnLooked) OnLooked();
}

// Applies the shared selection rule to the selected and focused rows; when the rule picks the
// focused row, the grid focus moves to it. Each kept row is marked looked before the caller acts
// on it, and rows outside FListings are dropped.
QList<int> TFrmNewListings::RowsToProcess() {
  const TItemSelection selection = ApplySelectionRule(FGrid->SelectedSourceRows(), FocusedRow());
  if (selection.SelectFocused) FGrid->View->FocusSourceRow(selection.Rows.front());
  QList<int> rows;
  for (int row : selection.Rows)
    if (row >= 0 && row < FListings.size()) {
      MarkLooked(row);
      rows.append(row);
    }
  return rows;
}

void TFrmNewListings::OpenSelected() {
  for (int row : RowsToProcess()) QDesktopServices::openUrl(WebAddress(FListings[row].Address));
}

int TFrmNewListings::FocusedListing() const {
  const int row = FocusedRow();
  return row >= 0 && row < FListings.size() ? row : -1;
}

void TFrmNewListings::OpenBidHistory() {
  const int row = FocusedListing();
  if (row < 0) return;
  // A listing address with no site domain gives no bid-history page, and the row then stays
  // unlooked.
  const QString domain = SiteDomainOfListingPage(FListings[row].Address);
  if (domain.isEmpty()) return;
  MarkLooked(row);
  QDesktopServices::openUrl(WebAddress(BidHistoryUrl(domain, FListings[row].ItemId)));
}

void TFrmNewListings::CopyAddresses() {
  QStringList lines;
  // Several addresses are joined one per line with CRLF. Nothing is copied when no row is kept, so
  // the clipboard keeps its content.
  for (int row : RowsToProcess()) lines << FListings[row].Address;
  if (!lines.isEmpty()) QApplication::clipboard()->setText(JoinLinesCrLf(lines));
}

// Works on the focused listing only, unlike the copy of addresses, which takes the selection.
void TFrmNewListings::CopyNumber() {
  const int row = FocusedListing();
  if (row < 0) return;
  MarkLooked(row);
  QApplication::clipboard()->setText(FListings[row].ItemId);
}

void TFrmNewListings::MailSelected() {
  QList<TMailEntry> entries;
  // Each entry holds the title and address of a kept row; MailListings receives the list even when
  // it is empty.
  for (int row : RowsToProcess()) entries.append({FListings[row].Title, FListings[row].Address});
  MailListings(this, entries);
}
