// The main window's commands on the result list: open a listing, its bid history, the seller's
// feedback profile, other listings or shop in the browser; copy listing addresses or the item
// number; mail listing addresses; copy the whole list or save it as a text file.
//
//   FItemActions = new TItemActionHandlers(Grd, this, [this] { return FPlattform; },
//                                          [this] { return FEnableControls; });
//   FItemActions->Connect({ActOpenAuction, ActOpenGebotsuebersicht, ...});
//   FItemActions->UpdateItemActions();   // from EnableControls
//
// Addresses and mails go to QDesktopServices::openUrl (the browser, the mail program); the mail is
// only composed, the user sends it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QFileDialog;
class QWidget;
class TResultGrid;
struct TResultRow;

struct TMailEntry;

// Hands the listings to the desktop's mail program as new mails, as many as keep each address
// short enough (asking first when that is more than one), or says in a dialog why not.
void MailListings(QWidget* window, const QList<TMailEntry>& entries);

class TItemActionHandlers : public QObject {
  Q_OBJECT

 public:
  struct TActions {
    QAction* ActOpenAuction = nullptr;
    QAction* ActOpenGebotsuebersicht = nullptr;
    QAction* ActOpenBewertungen = nullptr;
    QAction* ActOpenArtikel = nullptr;
    QAction* ActOpenShop = nullptr;
    QAction* ActCopyURL = nullptr;
    QAction* ActCopyNr = nullptr;
    QAction* ActCopy = nullptr;
    QAction* ActMailURLs = nullptr;
    QAction* ActCopyTableToClipboard = nullptr;
    QAction* ActSaveTable = nullptr;
  };

  // `plattform` gives the site suffix of the shown results (".de"), `idle` the window's idle state.
  TItemActionHandlers(TResultGrid* grid, QWidget* window, std::function<QString()> plattform,
                      std::function<bool()> idle);

  // Connects the actions (any may be missing), the grid's double click and its focused row.
  void Connect(const TActions& actions);
  const TActions& Actions() const { return FActions; }

  void UpdateItemActions();

  void ActOpenAuctionExecute();
  void ActOpenGebotsuebersichtExecute();
  void ActOpenBewertungenExecute();
  void ActOpenArtikelExecute();
  void ActOpenShopExecute();
  void ActCopyURLExecute();
  void ActCopyNrExecute();
  void ActMailURLsExecute();
  void ActCopyTableToClipboardExecute();
  void ActSaveTableExecute();
  // A double click on a cell: opens the listings while "Aufrufen" is available.
  void ViewCellDblClick();

  // The save dialog, set up but not shown.
  static QFileDialog* CreateDlgSaveTable(QWidget* parent);
  // Asks for the file to save to (empty: cancelled); tests put their own answer here.
  std::function<QString(QWidget* window)> ChooseSaveFile;

 private:
  QString SiteDomain() const;
  const TResultRow* CurrentRow() const;
  // The rows of a command on the selection, after selecting the focused row when none is selected.
  std::vector<const TResultRow*> RowsToProcess();
  void Open(const QString& address);

  TResultGrid* FGrid;
  QWidget* FWindow;
  std::function<QString()> FPlattform;
  std::function<bool()> FIdle;
  TActions FActions;
};
