/*
 * Ties the result-list commands to the grid. Connect hooks each action that is present to its
 * handler, along with the grid's double click and focus change. UpdateItemActions then enables the
 * item commands from the idle state and the focused record. Commands on several rows go through
 * RowsToProcess, which applies the shared selection rule and may move the focus. Commands on one
 * listing use the focused record. Each address is built from the site domain that FPlattform gives
 * at the moment of the command, then handed to the desktop.
 */
#include "app/main/item_action_handlers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLocale>

#include "app/core/export_file.h"
#include "app/core/item_actions.h"
#include "widgets/grid/grid_view.h"
#include "app/main/result_grid.h"
#include "search/marketplaces.h"
#include "shell/ui/task_dialog.h"

TItemActionHandlers::TItemActionHandlers(TResultGrid* grid, QWidget* window, std::function<QString()> plattform,
                                         std::function<bool()> idle)
    : QObject(window), FGrid(grid), FWindow(window), FPlattform(std::move(plattform)), FIdle(std::move(idle)) {
  // The default shows a modal save dialog and deletes it afterwards; an empty string stands for
  // cancel or for no file chosen.
  ChooseSaveFile = [](QWidget* parent) {
    QFileDialog* dialog = CreateDlgSaveTable(parent);
    const bool accepted = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    const QString file = accepted ? dialog->selectedFiles().front() : QString();
    delete dialog;
    return file;
  };
}

void TItemActionHandlers::Connect(const TActions& actions) {
  FActions = actions;
  // Missing actions are skipped, so a window may pass only the commands it has.
  const auto hook = [this](QAction* action, void (TItemActionHandlers::*handler)()) {
    if (action) connect(action, &QAction::triggered, this, handler);
  };
  hook(actions.ActOpenAuction, &TItemActionHandlers::ActOpenAuctionExecute);
  hook(actions.ActOpenGebotsuebersicht, &TItemActionHandlers::ActOpenGebotsuebersichtExecute);
  hook(actions.ActOpenBewertungen, &TItemActionHandlers::ActOpenBewertungenExecute);
  hook(actions.ActOpenArtikel, &TItemActionHandlers::ActOpenArtikelExecute);
  hook(actions.ActOpenShop, &TItemActionHandlers::ActOpenShopExecute);
  hook(actions.ActCopyURL, &TItemActionHandlers::ActCopyURLExecute);
  // ActCopy runs the same handler as ActCopyURL and so copies addresses, not the item number.
  hook(actions.ActCopy, &TItemActionHandlers::ActCopyURLExecute);
  hook(actions.ActCopyNr, &TItemActionHandlers::ActCopyNrExecute);
  hook(actions.ActMailURLs, &TItemActionHandlers::ActMailURLsExecute);
  hook(actions.ActCopyTableToClipboard, &TItemActionHandlers::ActCopyTableToClipboardExecute);
  hook(actions.ActSaveTable, &TItemActionHandlers::ActSaveTableExecute);
  connect(FGrid, &TResultGrid::ViewCellDblClick, this, &TItemActionHandlers::ViewCellDblClick);
  connect(FGrid, &TResultGrid::ViewFocusedRecordChanged, this, &TItemActionHandlers::UpdateItemActions);
  UpdateItemActions();
}

void TItemActionHandlers::UpdateItemActions() {
  // Only these seven actions follow the states; ActCopyURL, ActCopyNr and the table commands keep
  // the enabled state they were created with.
  const TItemActionStates states = ItemActionStates(FIdle(), CurrentRow());
  const auto set = [](QAction* action, bool enabled) {
    if (action) action->setEnabled(enabled);
  };
  set(FActions.ActOpenAuction, states.OpenAuction);
  set(FActions.ActOpenArtikel, states.OpenArtikel);
  set(FActions.ActOpenBewertungen, states.OpenBewertungen);
  set(FActions.ActCopy, states.Copy);
  set(FActions.ActMailURLs, states.MailURLs);
  set(FActions.ActOpenShop, states.OpenShop);
  set(FActions.ActOpenGebotsuebersicht, states.OpenGebotsuebersicht);
}

QString TItemActionHandlers::SiteDomain() const { return GetSiteDomain(FPlattform()); }

const TResultRow* TItemActionHandlers::CurrentRow() const { return FGrid->FocusedRecord(); }

std::vector<const TResultRow*> TItemActionHandlers::RowsToProcess() {
  const TItemSelection selection = ApplySelectionRule(FGrid->SelectedSourceRows(), FGrid->FocusedSourceRow());
  // When the rule chooses the focused row because nothing is selected, focusing that source row in
  // the view makes it the selection the user sees.
  if (selection.SelectFocused) FGrid->View->FocusSourceRow(selection.Rows.front());
  std::vector<const TResultRow*> rows;
  for (int row : selection.Rows)
    if (const TResultRow* record = FGrid->Results()->Row(row)) rows.push_back(record);
  return rows;
}

void TItemActionHandlers::Open(const QString& address) { QDesktopServices::openUrl(WebAddress(address)); }

void TItemActionHandlers::ActOpenAuctionExecute() {
  const QString domain = SiteDomain();
  for (const TResultRow* row : RowsToProcess()) Open(ListingPageUrl(domain, QString::fromStdString(row->Nr)));
}

void TItemActionHandlers::ViewCellDblClick() {
  // Obeys the enabled state of "Aufrufen": with that action absent or disabled, a double click
  // does nothing.
  if (FActions.ActOpenAuction && FActions.ActOpenAuction->isEnabled()) ActOpenAuctionExecute();
}

void TItemActionHandlers::ActOpenGebotsuebersichtExecute() {
  if (const TResultRow* row = CurrentRow()) Open(BidHistoryUrl(SiteDomain(), QString::fromStdString(row->Nr)));
}

void TItemActionHandlers::ActOpenBewertungenExecute() {
  if (const TResultRow* row = CurrentRow())
    Open(FeedbackProfileUrl(SiteDomain(), RowText(row->SellerUserName), QString::fromStdString(row->Nr)));
}

void TItemActionHandlers::ActOpenArtikelExecute() {
  if (const TResultRow* row = CurrentRow()) Open(SellerListingsUrl(SiteDomain(), RowText(row->SellerUserName)));
}

void TItemActionHandlers::ActOpenShopExecute() {
  const TResultRow* row = CurrentRow();
  if (!row) return;
  const QString shop = RowText(row->StoreURL);
  // Only a store address that IsWebShopAddress accepts is opened, with the blanks around it
  // trimmed.
  if (IsWebShopAddress(shop)) Open(shop.trimmed());
}

void TItemActionHandlers::ActCopyURLExecute() {
  const QString domain = SiteDomain();
  QStringList lines;
  for (const TResultRow* row : RowsToProcess()) lines << ListingPageUrl(domain, QString::fromStdString(row->Nr));
  // One address per processed row, joined with CR LF line ends; with no rows the clipboard gets an
  // empty text.
  QApplication::clipboard()->setText(JoinLinesCrLf(lines));
}

void TItemActionHandlers::ActCopyNrExecute() {
  if (const TResultRow* row = CurrentRow()) QApplication::clipboard()->setText(QString::fromStdString(row->Nr));
}

void MailListings(QWidget* window, const QList<TMailEntry>& entries) {
  // Nothing to mail: no dialog is shown.
  if (entries.isEmpty()) return;
  const QList<QList<TMailEntry>> mails = SplitIntoMails(entries);
  const QLocale locale;
  // An empty split or more than kMaxMailCount mails means nothing is sent; the warning gives both
  // counts in the locale's number format.
  if (mails.isEmpty() || mails.size() > kMaxMailCount) {
    TaskDialog::Show(window, {TTaskKind::Warning, QStringLiteral("Zu viele Artikel zum Mailen"),
                              QStringLiteral("Die %1 markierten Artikel passen nicht in %2 E-Mails. Bitte markieren "
                                             "Sie weniger Artikel.")
                                  .arg(locale.toString(entries.size()), locale.toString(kMaxMailCount))});
    return;
  }
  // The question comes only when the entries need two or more mails; one mail opens without
  // asking, and a No stops before any mail is opened.
  if (mails.size() > 1 &&
      !TaskDialog::Ask(window, {TTaskKind::Confirmation, QStringLiteral("Artikel auf mehrere E-Mails verteilen?"),
                                QStringLiteral("Die %1 markierten Artikel passen nicht in eine E-Mail. Sollen %2 "
                                               "E-Mails erstellt werden?")
                                    .arg(locale.toString(entries.size()), locale.toString(mails.size()))}))
    return;
  // Stops at the first mail the desktop refuses; mails opened before it stay with the mail
  // program.
  for (const QList<TMailEntry>& mail : mails)
    if (!QDesktopServices::openUrl(ListingMailUrl(mail))) {
      TaskDialog::Show(window, {TTaskKind::Error, QStringLiteral("Kein E-Mail-Programm gefunden"),
                                QStringLiteral("Die neue E-Mail konnte nicht an ein E-Mail-Programm übergeben werden.")});
      return;
    }
}

void TItemActionHandlers::ActMailURLsExecute() {
  const QString domain = SiteDomain();
  QList<TMailEntry> entries;
  for (const TResultRow* row : RowsToProcess())
    entries.append({RowText(row->Title), ListingPageUrl(domain, QString::fromStdString(row->Nr))});
  MailListings(FWindow, entries);
}

void TItemActionHandlers::ActCopyTableToClipboardExecute() {
  // Copies the whole exported list, not only the selected rows, then confirms in a dialog.
  QApplication::clipboard()->setText(FGrid->ExportText());
  TaskDialog::Show(FWindow, {TTaskKind::Information, QStringLiteral("Ergebnisliste kopiert"),
                             QStringLiteral("Die Ergebnisliste wurde in die Zwischenablage kopiert und kann nun in eine "
                                            "Fremdanwendung eingefügt werden.")});
}

// Returned unshown and owned by the caller, who must delete it; the default ChooseSaveFile does so
// after exec.
QFileDialog* TItemActionHandlers::CreateDlgSaveTable(QWidget* parent) {
  auto* dialog = new QFileDialog(parent, QStringLiteral("Ergebnisliste speichern"));
  dialog->setObjectName(QStringLiteral("DlgSaveTable"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters({QStringLiteral("CSV-Datei (*.csv)"), QStringLiteral("Textdatei (*.txt)"),
                          QStringLiteral("Alle Dateien (*.*)")});
  dialog->selectNameFilter(QStringLiteral("CSV-Datei (*.csv)"));
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  dialog->setSizeGripEnabled(true);
  return dialog;
}

void TItemActionHandlers::ActSaveTableExecute() {
  const QString chosen = ChooseSaveFile(FWindow);
  if (chosen.isEmpty()) return;
  // The chosen name passes through WithDefaultExtension before writing; only a failed write shows
  // a dialog, with the error text WriteExportFile gave.
  const QString path = WithDefaultExtension(chosen);
  QString error;
  if (!WriteExportFile(path, FGrid->ExportText(), &error))
    TaskDialog::Show(FWindow, {TTaskKind::Error, QStringLiteral("Ergebnisliste nicht gespeichert"), error});
}
