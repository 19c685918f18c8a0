// TFrmMain: Virelo's main window. Ribbon, search mask, result grid and status bar; the search in
// the window (TSearchRun with the window's hooks); start-up, placement and the settings that
// survive a restart.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/core/search_run.h"
#include "app/main/main_window_rules.h"
#include "app/main/result_grid.h"
#include "app/main/search_mask_panel.h"
#include "app/main/ribbon.h"
#include "platform/datetime.h"

class QAction;
class QMenu;
class QProgressBar;
class QStatusBar;
class TDesktopNotifier;
class TFrmInfo;
class TFrmNewListings;
class TWindowWatchAgent;
class TItemActionHandlers;
class TPictureDownloadThread;
class TPictureThreads;
class TFrmSelectCategory;
class TkivIniFile;
class TTaskPresenter;
class TUrlLbl;

class TFrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the start-up steps. IniFileName() must be set.
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  static constexpr int kHelpContext = 3;
  static constexpr int kStatusTextWidth = 250;
  static constexpr int kLinkPanelWidth = 100;

  // Every command of the window by its name ("ActSearch", ...).
  QAction* Action(const QString& name) const;
  TRibbon* Ribbon() const { return FRibbon; }
  TSearchMaskPanel* PnlTop() const { return FPnlTop; }
  QStatusBar* StatusBar() const;
  QProgressBar* Progress() const { return FProgress; }
  QLabel* StatusPanel() const { return FStatusPanel; }
  TRibbonButton* BarSubItemExport() const { return FBarSubItemExport; }
  TDMDB& DMDB() { return *FDMDB; }
  TResultGrid* Grd() const { return FGrd; }
  TSearchRun& SearchRun() { return *FSearchRun; }
  bool ControlsEnabled() const { return FEnableControls; }
  const QString& StatusBarText() const { return FStatusBarText; }
  QString Plattform() const { return FSearchRun->Plattform(); }
  TIconSizes CurrentIconSizes() const { return FIconSizes; }

  // Busy (false) or idle (true).
  void EnableControls(bool enable);
  void SetStatusText(const QString& text);
  // The hint of the control or button under the mouse; empty when none.
  void ApplicationEvents1Hint(const QString& hint);
  void StatusBarResize();
  void SetImageLists(int dpi);
  // Touch mode, ribbon style and the exclusion warning from the options of the settings dialog.
  void ApplyDisplayOptions();
  TFrmInfo* FrmInfo() const { return FFrmInfo; }

  void ActSearchExecute();
  void ActCancelExecute();
  void ActResetOptionsExecute();
  void ActHelpHelpExecute();
  void ActShowPDFExecute();
  void ActShowHomepageExecute();
  void ActHelpInfoExecute(bool searchSettingsPage = false);
  // After the settings dialog was confirmed: display options and the session's keys.
  void ApplySettings();
  // The start message when eBay keys are missing, with the way to the page "eBay-Zugang".
  void AskForEbayKeys();
  void ActCheckUpdateExecute();
  void ActLoadSearchExecute();
  void ActSaveSearchExecute();
  // Marks the saved search last loaded or saved watched (within the daily call budget) or no
  // longer watched; the command is ticked while that search is watched.
  void ActWatchSearchExecute(bool checked);
  // The Id of the saved search last loaded or saved; empty before either.
  const QString& WatchTargetId() const { return FWatchTargetId; }
  void ActSelectCategoryExecute();
  void ActSearchAssistantExecute();
  // The window "Neue Angebote" (made on first use), in front, read anew.
  void ActNewListingsExecute();
  // A notice's action: this window and the new listings to the front.
  void ShowNewListingsFromNotice();
  TFrmNewListings* FrmNewListings() const { return FFrmNewListings; }
  TWindowWatchAgent& WatchAgent() { return *FWatchAgent; }
  // Replaces the desktop's notification service (tests); nullptr: no notices.
  void SetDesktopNotifier(std::unique_ptr<TDesktopNotifier> notifier);
  QLabel* LblNewListings() const { return FLblNewListings; }

  // Closing writes neither settings nor layout (an unattended run such as --screenshot leaves the
  // settings file as it found it).
  void KeepStoredSettings() { FSaveOnClose = false; }

  // The item commands follow the idle state and the grid's focused and selected rows.
  void UpdateItemActions();

  // The picture download: started after a search (when the toggle is on) and by the toggle,
  // stopped by a new search, the toggle and the close. Stopping never waits.
  void StartPictureDownload();
  void StopPictureDownload();
  void PictureDownloadProgress(TPictureDownloadThread* sender, int max, int position);
  void PictureDownloadTerminated(TPictureDownloadThread* sender);
  void ActDownloadPicturesExecute(bool checked);
  // The running download (PictureThread), nullptr when none runs.
  TPictureDownloadThread* PictureThread() const;
  const TPictureThreads& PictureThreads() const { return *FPictureThreads; }

 signals:
  // Emitted after the close steps, for tests and the benchmark.
  void Closed();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormAfterMonitorDpiChanged(int newDpi);
  void CreateActions();
  void CreateRibbon();
  void CreateStatusBar();
  void CreateSearchRun();
  void ConnectHandlers();
  // The one place where the commands of the item, export, picture, saved-search, category and
  // assistant features get their handlers.
  void ConnectFeatureHandlers();
  void LoadSettings();
  void SaveSettings();
  void LoadLayout();
  void SaveLayout();
  void FocusControl(const QString& name);
  void ShowStatusPanel();
  void OpenUrl(const QUrl& url);
  // The saved search last loaded or saved becomes the one "Beobachten" marks.
  void SetWatchTarget();
  void UpdateWatchAction();
  void CreateWatchAgent();
  // The count of listings not yet looked at and the agent's failures in the status bar.
  void ShowNewListingsCount();

  std::unique_ptr<TTaskPresenter> FPresenter;
  std::unique_ptr<TDMDB> FDMDB;
  std::unique_ptr<TSearchRun> FSearchRun;
  std::unique_ptr<TPictureThreads> FPictureThreads;
  // The category dialog, made on first use and kept for the whole run.
  std::unique_ptr<TFrmSelectCategory> FFrmSelectCategory;
  QMap<QString, QAction*> FActions;
  TRibbon* FRibbon = nullptr;
  TSearchMaskPanel* FPnlTop = nullptr;
  TResultGrid* FGrd = nullptr;
  QLabel* FStatusPanel = nullptr;
  QWidget* FProgressPanel = nullptr;
  QProgressBar* FProgress = nullptr;
  TUrlLbl* FLblUrl = nullptr;
  TFrmInfo* FFrmInfo = nullptr;
  std::unique_ptr<TDesktopNotifier> FNotifier;
  TWindowWatchAgent* FWatchAgent = nullptr;
  TFrmNewListings* FFrmNewListings = nullptr;
  QLabel* FLblNewListings = nullptr;
  TItemActionHandlers* FItemActions = nullptr;
  TRibbonButton* FBarSubItemExport = nullptr;
  QMenu* FExportMenu = nullptr;
  QMenu* FCopyMenu = nullptr;

  bool FEnableControls = true;
  bool FShown = false;
  bool FClosed = false;
  bool FSaveOnClose = true;
  QString FStatusBarText;
  QString FWatchTargetId;
  QString FHint;
  platform::TDateTime FDatLastUpdateCheck = 0;
  TIconSizes FIconSizes{16, 32};
};
