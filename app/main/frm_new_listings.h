// TFrmNewListings: the window "Neue Angebote" with every listing the watched searches found that
// the user has not looked at yet, newest first, each with the name of its search, in a grid of
// its own: the main window's results stay as they are. A row the user focuses, clicks or opens
// counts as looked at and loses its marker "Neu" (in the database too, so the count of the main
// window and `virelo-cli watch list` follow). The item commands work as in the main window:
// "Aufrufen" (or a double click), "Artikel-URL kopieren" and "Artikel mailen" on the selected
// rows, "Gebotsübersicht" and "Artikelnummer kopieren" on the focused one. The seller's commands
// are missing: the seen-table keeps no seller.
#pragma once

#include <QWidget>
#include <functional>

#include "data/watch_store.h"

class QAction;
class QLabel;
class QStandardItemModel;
class TDatabase;
class TGrid;

class TFrmNewListings : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmNewListings(TDatabase& db, QWidget* parent = nullptr);

  // Reads the listings not yet looked at anew (those looked at since stay, without marker).
  void Reload();
  int RowCount() const;
  // Rows still marked "Neu".
  int MarkedCount() const;
  TGrid* Grid() const { return FGrid; }
  QAction* Action(const QString& name) const;

  // A row lost its marker.
  std::function<void()> OnLooked;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MarkLooked(int sourceRow);
  void ShowCount();
  // The selected rows, or the focused one (then selected), each marked looked at.
  QList<int> RowsToProcess();
  void OpenSelected();
  void OpenBidHistory();
  void CopyAddresses();
  void CopyNumber();
  void MailSelected();
  int FocusedRow() const;
  // The focused row when it holds a listing, else -1.
  int FocusedListing() const;
  QString Text(int sourceRow, int column) const;

  TDatabase& FDb;
  QList<TSeenListing> FListings;  // by source row
  QStandardItemModel* FModel;
  TGrid* FGrid;
  QLabel* FLblCount;
  bool FShown = false;
  bool FReloading = false;
};
