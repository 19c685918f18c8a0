// TFrmSaveSearches: the saved searches in a grid over the shared live result set QrySearches.
// In load mode the user picks one ("Laden && Suchen", "Laden"); in save mode the mask is stored
// as a new saved search or overwrites the focused one. The row focused in the grid is the current
// row of QrySearches, and that is the row the caller reads or overwrites afterwards: after a
// delete, a sort, a filter or any other rebuild of the grid the two are lined up again, and only
// a move of the focus by the user selects overwriting. The rows are read anew from the file when
// the dialog opens (a second copy of the program may have changed them). Names can be changed in
// place and saved searches deleted; both take effect at once. The column "Beobachten" marks a saved
// search for the search agent (within the daily call budget); for a watched search the columns
// beside it show the state of the agent's last run, when that was, and the new listings not yet
// looked at, as virelo-cli watch list does (read when the dialog opens; a failure's whole text
// is the cell's hint).
#pragma once

#include <QDialog>
#include <QHash>

#include "data/save_searches_rules.h"
#include "data/watch_list.h"
#include "search/search_mask.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGrid;
class TGridView;
class TLiveQuery;

class TFrmSaveSearches : public QDialog {
  Q_OBJECT

 public:
  // The results of the dialog: Cancel, OK ("Laden && Suchen" or "Speichern") and Yes ("Laden").
  enum TModalResult { mrCancel = QDialog::Rejected, mrOK = QDialog::Accepted, mrYes = 2 };

  explicit TFrmSaveSearches(TLiveQuery& qrySearches, QWidget* parent = nullptr);
  ~TFrmSaveSearches() override;

  TDialogMode DialogMode() const { return FDialogMode; }
  void SetDialogMode(TDialogMode mode) { FDialogMode = mode; }
  // The proposed name in save mode.
  QString Txt() const { return FTxt; }
  void SetTxt(const QString& text) { FTxt = text; }

  // After OK in save mode: overwrite the focused saved search, else store a new one named Name.
  bool Overwrite() const;
  QString Name() const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  void ReadIniFile();
  void WriteIniFile();
  void RadSaveNewClick();
  void BtnDeleteClick();
  void ViewCellClick();
  void ViewCellDblClick();
  void ViewWatchClick(int sourceRow);
  void ViewFocusedRecordChanged(int sourceRow);
  void GridRebuilt();
  void LineUpRows();
  void RefreshRows();
  void ShowEditError(const QString& message, bool recordGone);
  void SelectSaveExisting();
  bool HasFocusedRow() const;
  QVariant WatchValue(int sourceRow, const QString& column) const;

  TLiveQuery& FQrySearches;
  QHash<QString, TWatchListEntry> FWatchList;  // by search Id, read when the dialog opens
  TDialogMode FDialogMode = TDialogMode::dmLoad;
  QString FTxt;
  bool FShown = false;  // the grid's own focus moves before the dialog shows are not the user's
  bool FRebuilding = false;  // the grid refocuses on its own while it rebuilds its rows

  QPushButton* BtnOK;
  QPushButton* BtnLoad;
  QPushButton* BtnCancel;
  QPushButton* BtnDelete;
  QWidget* PnlSaveOptions;
  QRadioButton* RadSaveNew;
  QRadioButton* RadSaveExisting;
  QLabel* cxLabel1;
  QLineEdit* EdtTxt;
  TGrid* Grd;
  TGridView* View;
};

// What the load command did.
enum class TLoadSearchOutcome { Cancelled, Loaded, LoadedToSearch };

// The main window's load command: shows a new dialog in load mode and, on "Laden && Suchen" or
// "Laden", fills `mask` from the chosen saved search (the caller shows the mask and, for
// LoadedToSearch, runs the search).
TLoadSearchOutcome LoadSearch(QWidget* parent, TLiveQuery& qrySearches, TSearchMask& mask);

// The main window's save command: shows a new dialog in save mode with the mask's keywords as the
// proposed name and, on "Speichern", stores the mask. True when a row was written. When the row
// to overwrite is gone (a second copy deleted it), offers to store the mask as a new one; with
// saved searches in memory only, says that they cannot be saved.
bool SaveSearch(QWidget* parent, TLiveQuery& qrySearches, const TSearchMask& mask);
