// TResultGrid: the result grid `Grd` of the main window, its view `View` showing QryResults.
//
//   Grd = new TResultGrid(DMDB.QryResults, this);        // sorted by "Restzeit", footer shown
//   layout->addWidget(Grd);
//   connect(Grd, &TResultGrid::ViewCellDblClick, this, &TFrmMain::ActOpenAuctionExecute);
//   connect(Grd, &TResultGrid::ViewFocusedRecordChanged, this, &TFrmMain::UpdateItemActions);
//   Grd->Detach();  ... the search fills QryResults ...  Grd->Attach();   // busy / idle
//   Grd->TimerUpdateCountDown->start();                                   // while idle
//   Grd->ActFilterRowExecute(checked); Grd->ActGroupPanelExecute(); Grd->ActDlgFieldSortExecute();
//   Grd->ActSwitchRowHeightExecute(checked);
//   Grd->LoadLayout(ini, "FrmMain.View"); Grd->SaveLayout(ini, "FrmMain.View");
//   Grd->ExportText();  Grd->SelectedRecords();  Grd->FocusedRecord();
#pragma once

#include <QRegion>
#include <QTimer>
#include <functional>

#include "widgets/grid/grid.h"
#include "app/main/result_model.h"

class TResultGrid : public TGrid {
  Q_OBJECT

 public:
  static constexpr int kTallRowHeight = 82;
  static constexpr int kCountDownInterval = 1000;

  explicit TResultGrid(const TResultTable& table, QWidget* parent = nullptr);

  // The repaint timer of the countdown; off at start, running while idle.
  QTimer* TimerUpdateCountDown;
  TResultGridModel* Results() const { return FResults; }

  // Busy state: detached the view shows nothing and never reads the table; attached again it
  // reads all rows and sorts them once.
  void Detach();
  void Attach();
  bool IsAttached() const { return FResults->IsAttached(); }

  // One tick of the timer: the countdown texts and colours of the visible rows move on. Only
  // what the time changed is painted again (CountDownRegion).
  void TimerUpdateCountDownTimer();
  QRegion CountDownRegion(platform::TDateTime before, platform::TDateTime now) const;

  void ActFilterRowExecute(bool checked);
  // Flips the group panel; the new visibility, for the pressed state of the button that ran it.
  bool ActGroupPanelExecute();
  void ActDlgFieldSortExecute();
  void ActSwitchRowHeightExecute(bool checked);

  const TResultRow* FocusedRecord() const;
  std::vector<const TResultRow*> SelectedRecords() const;

  // The clock of the countdown (local time); tests set their own.
  void SetClock(std::function<platform::TDateTime()> clock);

  // The view's columns, in their start-up order.
  static TGridColumns ViewColumns();

 signals:
  void ViewCellDblClick(const TResultRow* record);
  void ViewFocusedRecordChanged(const TResultRow* record);

 private:
  TResultGridModel* FResults;
  std::function<platform::TDateTime()> FClock;
};
