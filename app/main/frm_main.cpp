/*
 * The main window builds its actions, ribbon, search mask, result grid and status bar, and wires
 * them to the data module FDMDB, the search run, the picture download threads and the search
 * agent. The constructor runs in a fixed order. Actions come before the ribbon that looks them up
 * by name. The central column comes before FormCreate, which opens the database and then builds
 * the grid, search run, handlers and saved settings. showEvent runs FormShow once. EnableControls
 * switches between idle and busy and detaches the grid during a search. Closing stops the search,
 * agent and downloads before settings and layout are written.
 */
#include "app/main/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "app/main/desktop_notifier.h"
#include "app/main/frm_new_listings.h"
#include "app/main/instance_lock.h"
#include "app/main/window_watch_agent.h"
#include "app/main/item_action_handlers.h"
#include "app/main/result_grid.h"
#include "app/main/main_actions.h"
#include "app/main/main_window_rules.h"
#include "app/main/picture_hand_over.h"
#include "assistant/ui/frm_search_assistant.h"
#include "categories/ui/frm_select_category.h"
#include "data/session_config.h"
#include "data/ui/frm_save_searches.h"
#include "data/watch_budget_check.h"
#include "ebaykit/xeno_completion_queue.h"
#include "pictures/picture_threads.h"
#include "platform/profile.h"
#include "platform/timezone.h"
#include "shell/kiv_ini_files.h"
#include "shell/manual_folder.h"
#include "shell/parallel_requests.h"
#include "shell/project_globals.h"
#include "shell/stale_temp_files.h"
#include "shell/maker_facts.h"
#include "shell/ui/application_error.h"
#include "shell/ui/form_position.h"
#include "shell/ui/frm_info.h"
#include "shell/ui/task_dialog.h"
#include "shell/ui/update_check_ui.h"
#include "shell/ui/url_lbl.h"
#include "shell/version_texts.h"
#include "shell/weekly_update_rule.h"

// The icons live in this static library; their resource must be registered by hand.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace {

// Settings of the window go to this ini section, and the grid layout goes to its own.
const QString kSection = QStringLiteral("FrmMain");
const QString kGridLayoutSection = QStringLiteral("FrmMain.View");
// %1 receives the product name from FFrmInfo.
const QString kCaption = QStringLiteral("%1 - Blitzschnelle Suche bei eBay");

// The start size, minimum size and position; LoadLayout later replaces them with the saved
// position.
constexpr QSize kDesignClientSize(1005, 614);
constexpr QSize kMinimumSize(830, 500);
constexpr QPoint kDesignPosition(57, 120);

// The commands that follow the idle state directly (the item commands follow UpdateItemActions).
const char* const kIdleOnlyActions[] = {"ActLoadSearch", "ActSaveSearch",   "ActResetOptions",    "ActDlgFieldSort",
                                        "ActFilterRow",  "ActGroupPanel",   "ActHelpInfo",        "ActCheckUpdate",
                                        "ActDownloadPictures", "ActSwitchRowHeight"};

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmMain"));
  InitIconResources();
  // The kit's completions are run from the event loop of this (the GUI) thread.
  XenoSetWakeUpHook([] {
    QMetaObject::invokeMethod(qApp, [] { XenoDrainCompletions(); }, Qt::QueuedConnection);
  });
  // CreateRibbon finds the actions by name, so they must exist first.
  CreateActions();
  CreateRibbon();
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FPnlTop = new TSearchMaskPanel(central);
  column->addWidget(FPnlTop);
  setCentralWidget(central);
  // The ribbon is the menu widget, placed above the central column.
  setMenuWidget(FRibbon);
  CreateStatusBar();
  resize(kDesignClientSize);
  setMinimumSize(kMinimumSize);
  move(kDesignPosition);
  FormCreate();
}

TFrmMain::~TFrmMain() {
  // FormDestroy: the picture download (stopped and joined), the search and the category dialog
  // go before the data module they use.
  FPictureThreads.reset();
  delete FWatchAgent;  // its run reads the database
  FWatchAgent = nullptr;
  delete FFrmNewListings;
  FFrmNewListings = nullptr;
  FFrmSelectCategory.reset();
  FSearchRun.reset();
  FDMDB.reset();
}

QAction* TFrmMain::Action(const QString& name) const { return FActions.value(name); }

QStatusBar* TFrmMain::StatusBar() const { return statusBar(); }

// Order matters. The ini name must exist before the stale-file cleanup and the settings. The
// presenter must exist before FDMDB, which takes it by reference. The grid reads QryResults, and
// StartDatabase runs before the category list is filled. The options are loaded before
// CreateWatchAgent reads the watch options.
void TFrmMain::FormCreate() {
  FEnableControls = true;
  FStatusBarText.clear();
  // The lock file is named after the application, or after the product name when the application
  // has none.
  CreateInstanceLockFile(QApplication::applicationName().isEmpty() ? QString::fromUtf8(kProductName)
                                                                   : QApplication::applicationName());
  // A name already set is kept.
  if (IniFileName().isEmpty()) InitIniFileName();
  RemoveStaleTemporaryFiles(DataFolder(), IniFileName(), QDateTime::currentDateTime());
  FPresenter = std::make_unique<TTaskDialogPresenter>(this);
  FDMDB = std::make_unique<TDMDB>(*FPresenter);
  FPictureThreads = std::make_unique<TPictureThreads>();
  FGrd = new TResultGrid(FDMDB->QryResults, centralWidget());
  FGrd->setObjectName(QStringLiteral("Grd"));
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(FGrd, 1);
  FFrmInfo = new TFrmInfo(EbayApiVersionsText(FDMDB->eBayFinding, FDMDB->eBayTrading), this);
  setWindowTitle(kCaption.arg(FFrmInfo->ProductName()));
  // 0 makes SetImageLists take the DPI from the window's screen.
  SetImageLists(0);
  // The saved-search database in the data folder: tables, reorganisation, QrySearches.
  FDMDB->StartDatabase();
  FPnlTop->FillCategories(FDMDB->FillCbxCategories());
  CreateSearchRun();
  ConnectHandlers();
  ConnectFeatureHandlers();
  LoadSettings();
  FFrmInfo->LoadOptions();
  // The identity URL is copied into the key-check lambda by value.
  const std::string identityUrl = FDMDB->eBaySession.IdentityUrl();
  CreateWatchAgent();
  FFrmInfo->SetWatchRequests([this](TSearchApi api) { return WatchedRequestsPerRun(FDMDB->Database, api); });
  FFrmInfo->SetKeyCheck([identityUrl](const QString& appId, const QString& certId) {
    return CheckEbayKeys(appId, certId, identityUrl);
  });
  ApplyDisplayOptions();
}

void TFrmMain::CreateActions() {
  // Actions are kept by object name, and Action() looks them up there.
  for (QAction* action : CreateMainActions(this)) FActions.insert(action->objectName(), action);
  // Adding them to the window makes their shortcuts work anywhere in it.
  addActions(FActions.values());
}

void TFrmMain::CreateRibbon() {
  FRibbon = new TRibbon(this);
  TRibbonGroup* search = FRibbon->AddGroup(QStringLiteral("Suche"), QStringLiteral("S"));
  search->AddLarge(Action("ActSearch"), QStringLiteral("S"), 82);
  search->AddSmall(Action("ActLoadSearch"));
  search->AddSmall(Action("ActSaveSearch"));
  search->AddSmall(Action("ActWatchSearch"), QStringLiteral("B"));
  search->NewColumn();
  search->AddSmall(Action("ActResetOptions"), QStringLiteral("L"));
  search->AddSmall(Action("ActCancel"), QStringLiteral("X"));
  search->AddSmall(Action("ActNewListings"), QStringLiteral("N"));

  TRibbonGroup* item = FRibbon->AddGroup(QStringLiteral("Artikel"), QStringLiteral("A"));
  item->AddLarge(Action("ActOpenAuction"), QStringLiteral("A"));
  item->AddSmall(Action("ActOpenGebotsübersicht"));
  item->AddSmall(Action("ActMailURLs"), QStringLiteral("M"));
  TRibbonButton* copy = item->AddSmall(Action("ActCopy"));
  FCopyMenu = new QMenu(copy);
  QFont bold = Action("ActCopyURL")->font();
  bold.setBold(true);
  // The bold entry marks the copy that the split button's menu offers first.
  Action("ActCopyURL")->setFont(bold);
  FCopyMenu->addAction(Action("ActCopyURL"));
  FCopyMenu->addAction(Action("ActCopyNr"));
  copy->setMenu(FCopyMenu);
  // MenuButtonPopup: a click on the button runs ActCopy, and the arrow opens the menu.
  copy->setPopupMode(QToolButton::MenuButtonPopup);
  // Key tip "C" runs ActCopyURL through the copy button.
  FRibbon->AddMenuKeyTip(QStringLiteral("C"), Action("ActCopyURL"), copy);

  TRibbonGroup* seller = FRibbon->AddGroup(QStringLiteral("Verkäufer"));
  seller->AddSmall(Action("ActOpenBewertungen"));
  seller->AddSmall(Action("ActOpenArtikel"));
  seller->AddSmall(Action("ActOpenShop"));

  TRibbonGroup* results = FRibbon->AddGroup(QStringLiteral("Ergebnisliste"), QStringLiteral("E"));
  results->AddSmall(Action("ActDlgFieldSort"), QStringLiteral("W"));
  results->AddSmall(Action("ActFilterRow"), QStringLiteral("F"));
  results->AddSmall(Action("ActGroupPanel"), QStringLiteral("G"), QStringLiteral("Gruppierung"));
  results->AddSmall(Action("ActDownloadPictures"));
  results->AddSmall(Action("ActSwitchRowHeight"));
  // The export entry has an action of its own, made here, and its button only opens the menu
  // (InstantPopup).
  auto* exportAction = new QAction(QIcon(QStringLiteral(":/icons/export.svg")), QStringLiteral("Exportieren"), this);
  exportAction->setObjectName(QStringLiteral("ActBarSubItemExport"));
  const QString exportHint = QStringLiteral("Ergebnisliste in Zwischenablage kopieren oder als Datei speichern");
  exportAction->setToolTip(exportHint);
  exportAction->setStatusTip(exportHint);
  FBarSubItemExport = results->AddSmall(exportAction);
  FBarSubItemExport->setObjectName(QStringLiteral("BarSubItemExport"));
  FExportMenu = new QMenu(FBarSubItemExport);
  FExportMenu->addAction(Action("ActCopyTableToClipboard"));
  FExportMenu->addAction(Action("ActSaveTable"));
  FBarSubItemExport->setMenu(FExportMenu);
  FBarSubItemExport->setPopupMode(QToolButton::InstantPopup);

  TRibbonGroup* help = FRibbon->AddGroup(QStringLiteral("Hilfe/Informationen"));
  help->AddSmall(Action("ActHelpHelp"));
  help->AddSmall(Action("ActHelpInfo"));
  help->AddSmall(Action("ActCheckUpdate"));
  help->AddSmall(Action("ActShowPDF"));
  help->AddSmall(Action("ActShowHomepage"));
  FRibbon->AddStretch();
}

void TFrmMain::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(true);
  FStatusPanel = new QLabel(bar);
  FStatusPanel->setObjectName(QStringLiteral("StatusPanel0"));
  // The start width; StatusBarResize changes it with the status text.
  FStatusPanel->setFixedWidth(kStatusTextWidth);
  bar->addWidget(FStatusPanel);
  FProgressPanel = new QWidget(bar);
  FProgressPanel->setObjectName(QStringLiteral("StatusPanel1"));
  auto* progressLayout = new QHBoxLayout(FProgressPanel);
  progressLayout->setContentsMargins(2, 1, 2, 1);
  FProgress = new QProgressBar(FProgressPanel);
  FProgress->setObjectName(QStringLiteral("Progress"));
  FProgress->setTextVisible(true);
  FProgress->setFormat(QString());
  FProgress->setMaximumHeight(16);
  FProgress->setVisible(false);
  progressLayout->addWidget(FProgress, 1);
  progressLayout->addStretch(0);
  FLblNewListings = new TUrlLbl(FProgressPanel);
  FLblNewListings->setObjectName(QStringLiteral("LblNewListings"));
  connect(static_cast<TUrlLbl*>(FLblNewListings), &TUrlLbl::clicked, this, &TFrmMain::ActNewListingsExecute);
  progressLayout->addWidget(FLblNewListings);
  bar->addWidget(FProgressPanel);
  auto* linkPanel = new QWidget(bar);
  linkPanel->setObjectName(QStringLiteral("StatusPanel2"));
  linkPanel->setFixedWidth(kLinkPanelWidth);
  auto* linkLayout = new QHBoxLayout(linkPanel);
  linkLayout->setContentsMargins(2, 0, 2, 0);
  // The label shows the homepage's host, and the status tip the full address.
  FLblUrl = new TUrlLbl(QUrl(QString::fromUtf8(kHomepage)).host(), linkPanel);
  FLblUrl->setObjectName(QStringLiteral("LblUrl"));
  FLblUrl->setStatusTip(QString::fromUtf8(kHomepage));
  connect(FLblUrl, &TUrlLbl::clicked, this, &TFrmMain::ActShowHomepageExecute);
  linkLayout->addWidget(FLblUrl);
  bar->addWidget(linkPanel);
  // The filter re-splits the panels whenever the status bar is resized.
  bar->installEventFilter(this);
}

// The hooks let TSearchRun reach the window without depending on it.
void TFrmMain::CreateSearchRun() {
  TSearchRun::THooks hooks;
  hooks.ReadMask = [this] {
    // Edits still being typed are taken first, so the mask read includes them.
    FPnlTop->CommitEdits();
    return FPnlTop->ReadMask();
  };
  hooks.WriteMask = [this](const TSearchMask& mask) { FPnlTop->WriteMask(mask); };
  hooks.WriteTrimmedTexts = [this](const QString& searchText, const QString& seller) {
    FPnlTop->WriteTrimmedTexts(searchText, seller);
  };
  hooks.UpdateHistory = [this](const TSearchMask& mask) { FPnlTop->UpdateHistory(mask); };
  hooks.EnableControls = [this](bool enable) { EnableControls(enable); };
  hooks.SetStatusText = [this](const QString& text) { SetStatusText(text); };
  hooks.FocusControl = [this](const QString& name) { FPnlTop->FocusControl(name); };
  // The maximum stays at least 1. A 0..0 range would make the bar show a busy indicator instead of
  // progress.
  hooks.SetProgressMaximum = [this](int maximum) { FProgress->setMaximum(std::max(1, maximum)); };
  hooks.SetProgress = [this](int position, const QString& text) {
    FProgress->setValue(std::min(position, FProgress->maximum()));
    // Empty text keeps the bar's previous label.
    if (!text.isEmpty()) FProgress->setFormat(text);
  };
  hooks.StopPictureDownload = [this] { StopPictureDownload(); };
  hooks.StartPictureDownload = [this] { StartPictureDownload(); };
  FSearchRun = std::make_unique<TSearchRun>(*FDMDB, std::move(hooks));
}

void TFrmMain::ConnectHandlers() {
  connect(Action("ActSearch"), &QAction::triggered, this, &TFrmMain::ActSearchExecute);
  connect(Action("ActCancel"), &QAction::triggered, this, &TFrmMain::ActCancelExecute);
  connect(Action("ActResetOptions"), &QAction::triggered, this, &TFrmMain::ActResetOptionsExecute);
  connect(Action("ActHelpHelp"), &QAction::triggered, this, &TFrmMain::ActHelpHelpExecute);
  connect(Action("ActShowPDF"), &QAction::triggered, this, &TFrmMain::ActShowPDFExecute);
  connect(Action("ActShowHomepage"), &QAction::triggered, this, &TFrmMain::ActShowHomepageExecute);
  connect(Action("ActHelpInfo"), &QAction::triggered, this, [this] { ActHelpInfoExecute(false); });
  connect(Action("ActCheckUpdate"), &QAction::triggered, this, &TFrmMain::ActCheckUpdateExecute);
  connect(FRibbon, &TRibbon::HelpClicked, this, &TFrmMain::ActHelpHelpExecute);
  // The panel's request goes to ActSearchExecute directly, past the action's enabled state; that
  // method checks it.
  connect(FPnlTop, &TSearchMaskPanel::SearchRequested, this, &TFrmMain::ActSearchExecute);
  connect(FPnlTop, &TSearchMaskPanel::ExclusionWarningClicked, this, [this] { ActHelpInfoExecute(true); });
  FPnlTop->SetSmallButtonActions(Action("ActSearchAssistant"), Action("ActSelectCategory"));
  connect(Action("ActFilterRow"), &QAction::triggered, FGrd, &TResultGrid::ActFilterRowExecute);
  // The header menu's "Filterleiste" shows or hides the row too: the toggle follows, so the ribbon
  // and the next start show the state the grid has.
  connect(FGrd, &TGrid::FilterRowVisibilityChanged, Action("ActFilterRow"), &QAction::setChecked);
  connect(Action("ActSwitchRowHeight"), &QAction::triggered, FGrd, &TResultGrid::ActSwitchRowHeightExecute);
  connect(Action("ActDlgFieldSort"), &QAction::triggered, FGrd, &TResultGrid::ActDlgFieldSortExecute);
  // The toggle takes the state the grid returns, so it shows what the grid really did.
  connect(Action("ActGroupPanel"), &QAction::triggered, this,
          [this] { Action("ActGroupPanel")->setChecked(FGrd->ActGroupPanelExecute()); });
  // Each change of focused row re-evaluates the item commands.
  connect(FGrd, &TResultGrid::ViewFocusedRecordChanged, this, &TFrmMain::UpdateItemActions);
}

void TFrmMain::ConnectFeatureHandlers() {
  // Item and seller actions and the export, on the result grid.
  FItemActions = new TItemActionHandlers(FGrd, this, [this] { return Plattform(); }, [this] { return FEnableControls; });
  FItemActions->Connect({Action("ActOpenAuction"), Action("ActOpenGebotsübersicht"), Action("ActOpenBewertungen"),
                         Action("ActOpenArtikel"), Action("ActOpenShop"), Action("ActCopyURL"), Action("ActCopyNr"),
                         Action("ActCopy"), Action("ActMailURLs"), Action("ActCopyTableToClipboard"),
                         Action("ActSaveTable")});
  connect(Action("ActDownloadPictures"), &QAction::triggered, this, &TFrmMain::ActDownloadPicturesExecute);
  connect(Action("ActLoadSearch"), &QAction::triggered, this, &TFrmMain::ActLoadSearchExecute);
  connect(Action("ActSaveSearch"), &QAction::triggered, this, &TFrmMain::ActSaveSearchExecute);
  connect(Action("ActWatchSearch"), &QAction::triggered, this, &TFrmMain::ActWatchSearchExecute);
  connect(Action("ActNewListings"), &QAction::triggered, this, &TFrmMain::ActNewListingsExecute);
  connect(Action("ActSelectCategory"), &QAction::triggered, this, &TFrmMain::ActSelectCategoryExecute);
  connect(Action("ActSearchAssistant"), &QAction::triggered, this, &TFrmMain::ActSearchAssistantExecute);
}

// ---------------------------------------------------------------------------------------------
// Saved searches, category dialog, keyword assistant

void TFrmMain::ActLoadSearchExecute() {
  // The current mask is passed in so that LoadSearch can fill it.
  TSearchMask mask = FPnlTop->ReadMask();
  const TLoadSearchOutcome outcome = LoadSearch(this, FDMDB->QrySearches, mask);
  if (outcome == TLoadSearchOutcome::Cancelled) return UpdateWatchAction();
  SetWatchTarget();
  FPnlTop->WriteMask(mask);
  // This runs the search through the action, which does nothing while ActSearch is disabled.
  if (outcome == TLoadSearchOutcome::LoadedToSearch) Action("ActSearch")->trigger();
}

void TFrmMain::ActSaveSearchExecute() {
  if (SaveSearch(this, FDMDB->QrySearches, FPnlTop->ReadMask())) SetWatchTarget();
  UpdateWatchAction();  // the dialog may have deleted the search or changed its mark
}

void TFrmMain::SetWatchTarget() {
  // The target is the current row of QrySearches after a load or save, or none when the query is
  // not open.
  FWatchTargetId = FDMDB->QrySearches.Active() ? FDMDB->QrySearches.Value(QStringLiteral("Id")).toString() : QString();
  UpdateWatchAction();
}

void TFrmMain::UpdateWatchAction() {
  TLiveQuery& searches = FDMDB->QrySearches;
  // The target counts only while a row with its Id is found. Value below then reads that search's
  // Watch mark.
  const bool present = !FWatchTargetId.isEmpty() && searches.Active() && searches.Locate(QStringLiteral("Id"), FWatchTargetId);
  // A stale id is cleared, so EnableControls and later calls see no target.
  if (!present) FWatchTargetId.clear();
  QAction* action = Action("ActWatchSearch");
  // The toggle is usable only while idle.
  action->setEnabled(present && FEnableControls);
  action->setChecked(present && searches.Value(QStringLiteral("Watch")).toBool());
}

void TFrmMain::ActWatchSearchExecute(bool checked) {
  TLiveQuery& searches = FDMDB->QrySearches;
  try {
    searches.Refresh();  // a second copy of the program may have changed the mark
    UpdateWatchAction();
    // The refresh may have removed the target search.
    if (FWatchTargetId.isEmpty()) return;
    // A non-empty text is a refusal and is shown as a warning. The final UpdateWatchAction then
    // puts the toggle back to the stored mark.
    if (const QString refusal = SetCurrentSearchWatched(searches, checked, IniFileName()); !refusal.isEmpty())
      TaskDialog::Show(this, {TTaskKind::Warning, kWatchRefusalHeadline, refusal});
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(this, {TTaskKind::Error, QStringLiteral("Die Beobachtung kann nicht geändert werden"), error.Message()});
  }
  UpdateWatchAction();
}

void TFrmMain::ActSelectCategoryExecute() {
  // The combo box is found by object name. Without it, nothing happens.
  auto* box = FPnlTop->findChild<QComboBox*>(QStringLiteral("CbxCategory"));
  if (!box) return;
  // The dialog is made on first use and kept for later calls.
  if (!FFrmSelectCategory) FFrmSelectCategory = std::make_unique<TFrmSelectCategory>(*FDMDB, this);
  SelectCategoryInto(*FFrmSelectCategory, *box);
}

void TFrmMain::ActSearchAssistantExecute() {
  auto* box = FPnlTop->findChild<QComboBox*>(QStringLiteral("CbxSearchText"));
  if (!box) return;
  // The help callback opens the manual at the context it is given. Without a result the text stays
  // as it was.
  const std::optional<QString> keywords = RunSearchAssistant(
      this, box->currentText(), [this](QWidget*, int helpContext) { OpenUrl(HelpUrl(ManualFolder(), helpContext)); });
  if (keywords) box->setEditText(*keywords);
}

// ---------------------------------------------------------------------------------------------
// The search agent

void TFrmMain::CreateWatchAgent() {
  // The notify lambda reads FNotifier each time it runs, so a notifier set later by
  // SetDesktopNotifier is the one used.
  SetDesktopNotifier(std::make_unique<TFreedesktopNotifier>());
  // The settings are read anew at each call, so changed options reach the agent's next run.
  auto settings = [this] {
    TWatchSettings s;
    s.IniFileName = IniFileName();
    s.Api = FFrmInfo->SearchApi();
    s.GlobalExclusions = FFrmInfo->ExcludeSellerLines();
    return s;
  };
  auto notify = [this](const TNewListingsNotice& notice) {
    if (FNotifier) FNotifier->Notify(notice);
  };
  FWatchAgent = new TWindowWatchAgent(*FDMDB, settings, notify, this);
  FWatchAgent->OnChanged = [this] { ShowNewListingsCount(); };
  FWatchAgent->ApplyOptions(FFrmInfo->WatchOptions());
}

void TFrmMain::SetDesktopNotifier(std::unique_ptr<TDesktopNotifier> notifier) {
  FNotifier = std::move(notifier);
  // A null notifier is allowed, and then no notices are sent.
  if (FNotifier) FNotifier->OnActivated = [this] { ShowNewListingsFromNotice(); };
}

void TFrmMain::ShowNewListingsCount() {
  const int count = FWatchAgent->UnlookedCount();
  // No text for 0, singular for 1, otherwise plural. Failures are appended, for example "2 neue
  // Angebote · Suchagent: 1 Suche fehlgeschlagen".
  QString text = count == 0 ? QString() : count == 1 ? QStringLiteral("1 neues Angebot") : QStringLiteral("%1 neue Angebote").arg(count);
  const QStringList& failures = FWatchAgent->Failures();
  if (!failures.isEmpty()) {
    if (!text.isEmpty()) text += QStringLiteral(" · ");
    text += failures.size() == 1 ? QStringLiteral("Suchagent: 1 Suche fehlgeschlagen")
                                 : QStringLiteral("Suchagent: %1 Suchen fehlgeschlagen").arg(failures.size());
  }
  FLblNewListings->setText(text);
  // With failures, the tooltip lists their texts one per line.
  FLblNewListings->setToolTip(failures.isEmpty() ? QStringLiteral("Neue Angebote der beobachteten Suchen anzeigen")
                                                 : failures.join(QLatin1Char('\n')));
}

void TFrmMain::ActNewListingsExecute() {
  // The list window is made once with this window as parent; later calls reload it. OnLooked
  // refreshes the count when listings are marked as looked at.
  if (!FFrmNewListings) {
    FFrmNewListings = new TFrmNewListings(FDMDB->Database, this);
    FFrmNewListings->OnLooked = [this] { ShowNewListingsCount(); };
  } else {
    FFrmNewListings->Reload();
  }
  FFrmNewListings->show();
  FFrmNewListings->raise();
  FFrmNewListings->activateWindow();
}

void TFrmMain::ShowNewListingsFromNotice() {
  // A minimized window is restored before it is raised.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  ActNewListingsExecute();
}

// ---------------------------------------------------------------------------------------------
// Idle and busy

void TFrmMain::EnableControls(bool enable) {
  // The previous state lets the override cursor change only on a real transition. Qt stacks
  // override cursors, so repeated calls would leave the wait cursor behind.
  const bool wasEnabled = FEnableControls;
  FEnableControls = enable;
  // The panel applies the location and end-time rules again when it is enabled.
  FPnlTop->SetControlsEnabled(enable);
  Action("ActSearch")->setEnabled(enable);
  Action("ActCancel")->setEnabled(!enable);
  if (wasEnabled && !enable)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (!wasEnabled && enable)
    QApplication::restoreOverrideCursor();
  if (!enable) {
    // Going busy starts the bar at 0 with no label.
    FProgress->setValue(0);
    FProgress->setFormat(QString());
  }
  FProgress->setVisible(!enable);
  for (const char* name : kIdleOnlyActions) Action(QString::fromUtf8(name))->setEnabled(enable);
  // The watch toggle also needs a target search.
  Action("ActWatchSearch")->setEnabled(enable && !FWatchTargetId.isEmpty());
  FBarSubItemExport->setEnabled(enable);
  // Both the button and its action are switched.
  FBarSubItemExport->Action()->setEnabled(enable);
  UpdateItemActions();
  FGrd->setEnabled(enable);
  // Rows added during a search are neither drawn nor sorted until it ends.
  if (enable) {
    if (!FGrd->IsAttached()) FGrd->Attach();
    FGrd->TimerUpdateCountDown->start();
  } else {
    FGrd->TimerUpdateCountDown->stop();
    FGrd->Detach();
  }
}

void TFrmMain::UpdateItemActions() {
  // Before the handlers exist (early in the start-up) the item commands keep their start state: off.
  if (FItemActions) FItemActions->UpdateItemActions();
}

void TFrmMain::SetStatusText(const QString& text) {
  FStatusBarText = text;
  ShowStatusPanel();
  StatusBarResize();
}

void TFrmMain::ApplicationEvents1Hint(const QString& hint) {
  FHint = hint;
  ShowStatusPanel();
}

void TFrmMain::ShowStatusPanel() { FStatusPanel->setText(StatusPanelText(FHint, FStatusBarText)); }

void TFrmMain::StatusBarResize() {
  // A long status text ("… Artikel gefunden (75 Tippfehler-Varianten in 11 Abfragen)") widens its
  // panel at the progress panel's expense; hints shown in its place keep the width.
  const QMargins margins = FStatusPanel->contentsMargins();
  // The panel's width is the text width plus its contents margins and margin on both sides, plus
  // 8.
  const int textWidth = FStatusPanel->fontMetrics().horizontalAdvance(FStatusBarText) + margins.left() +
                        margins.right() + 2 * FStatusPanel->margin() + 8;
  const int width = statusBar()->width();
  // StatusTextPanelWidth chooses the text panel's width from the text and bar widths, with
  // kStatusTextWidth as the default; the progress panel gets what ProgressPanelWidth leaves.
  FStatusPanel->setFixedWidth(StatusTextPanelWidth(textWidth, width, kStatusTextWidth));
  FProgressPanel->setFixedWidth(ProgressPanelWidth(width, FStatusPanel->width()));
}

// ---------------------------------------------------------------------------------------------
// Picture download

TPictureDownloadThread* TFrmMain::PictureThread() const { return FPictureThreads->Current(); }

void TFrmMain::ActDownloadPicturesExecute(bool checked) {
  // Turning the toggle off stops the download. Turning it on with no results fetches nothing, but
  // the toggle stays on.
  if (!checked) {
    StopPictureDownload();
    return;
  }
  if (FDMDB->QryResults.IsEmpty()) return;
  // "Nein" leaves the toggle on: the next search fetches the pictures when it has finished.
  if (TaskDialog::Ask(this, {TTaskKind::Confirmation, QStringLiteral("Bilder nachladen?"),
                             QStringLiteral("Sollen die fehlenden Bilder für die Artikel nachgeladen werden?")}))
    StartPictureDownload();
}

void TFrmMain::StartPictureDownload() {
  // The search run calls this through its hook as well, so pictures follow a search only while the
  // toggle is on.
  if (!Action("ActDownloadPictures")->isChecked()) return;
  // One download at a time; one still finishing its request keeps its own work list.
  FPictureThreads->StopCurrent();
  // The work is read from the result table here, on the main thread that owns the table.
  auto thread = std::make_unique<TPictureDownloadThread>(CopyGalleryURLs(FDMDB->QryResults));
  FProgress->setFormat(QStringLiteral("Bilder werden geladen"));
  // The range is at least 1, so an empty work list still gives a determinate bar.
  FProgress->setRange(0, std::max<int>(1, static_cast<int>(thread->Work().size())));
  FProgress->setValue(0);
  FProgress->setVisible(true);
  thread->HandOver = [this](std::span<TPictureWork> batch, const std::function<bool()>& terminated) {
    HandOverPictures(*FGrd, FDMDB->QryResults, batch, terminated);
  };
  thread->OnProgress = [this](TPictureDownloadThread* sender, int max, int position) {
    PictureDownloadProgress(sender, max, position);
  };
  thread->OnTerminate = [this](TPictureDownloadThread* sender) { PictureDownloadTerminated(sender); };
  FPictureThreads->Start(std::move(thread));
}

void TFrmMain::StopPictureDownload() {
  FPictureThreads->StopCurrent();
  FProgress->setVisible(false);
}

void TFrmMain::PictureDownloadProgress(TPictureDownloadThread*, int max, int position) {
  FProgress->setMaximum(std::max(1, max));
  FProgress->setValue(std::min(position, FProgress->maximum()));
  // The bar hides once the position reaches the maximum.
  if (position >= max) FProgress->setVisible(false);
}

void TFrmMain::PictureDownloadTerminated(TPictureDownloadThread* sender) {
  // The end of a thread stopped earlier leaves a newer download and its bar alone.
  if (FPictureThreads->Ended(sender)) FProgress->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TFrmMain::ActSearchExecute() {
  // The guard blocks a search from the panel's request while another search is running.
  if (!Action("ActSearch")->isEnabled()) return;
  FSearchRun->GlobalExclusions = FFrmInfo->ExcludeSellerLines();
  FSearchRun->Api = FFrmInfo->SearchApi();
  // Parallel requests are read from the ini on every search, so a changed value applies to the
  // next one.
  FSearchRun->ParallelRequests = ReadParallelRequests(TkivIniFile(IniFileName()));
  FSearchRun->ActSearchExecute();
}

void TFrmMain::ActCancelExecute() {
  // Cancelling when no search runs does nothing.
  if (FSearchRun->IsRunning()) FSearchRun->ActCancelExecute();
}

void TFrmMain::ActResetOptionsExecute() {
  FPnlTop->ResetMask();
  // A new search begins with its keywords.
  FPnlTop->FocusControl(QStringLiteral("CbxSearchText"));
}

void TFrmMain::OpenUrl(const QUrl& url) {
  // Whatever the desktop cannot open is not reported.
  QDesktopServices::openUrl(url);
}

void TFrmMain::ActHelpHelpExecute() { OpenUrl(HelpUrl(ManualFolder(), kHelpContext)); }

void TFrmMain::ActShowPDFExecute() { OpenUrl(QUrl::fromLocalFile(ManualFileName(ManualFolder()))); }

void TFrmMain::ActShowHomepageExecute() { OpenUrl(QUrl(QString::fromUtf8(kHomepage))); }

void TFrmMain::ActHelpInfoExecute(bool fromExclusionWarning) {
  // Settings are applied only when the dialog reports true.
  if (FFrmInfo->ActHelpInfoExecute(fromExclusionWarning)) ApplySettings();
}

void TFrmMain::ApplySettings() {
  ApplyDisplayOptions();
  // Keys entered in the dialog serve the next search; a token of the old keys is dropped.
  ConfigureSession(FDMDB->eBaySession, IniFileName());
  FDMDB->eBayBrowse.ApplicationToken().Invalidate();
  // The agent gets the changed watch options at once.
  FWatchAgent->ApplyOptions(FFrmInfo->WatchOptions());
}

void TFrmMain::AskForEbayKeys() {
  const TeBaySession& session = FDMDB->eBaySession;
  // EbayKeysMissing receives the keys, whether the Browse API is chosen and whether
  // VIRELO_EBAY_BASE_URL is set. When it returns false, nothing is asked.
  if (!EbayKeysMissing(QString::fromStdString(session.AppID()), QString::fromStdString(session.CertID()),
                       FFrmInfo->SearchApi() == TSearchApi::Browse, !qEnvironmentVariableIsEmpty("VIRELO_EBAY_BASE_URL")))
    return;
  const TTaskMessage question{
      TTaskKind::Confirmation, QStringLiteral("eBay-Schlüssel fehlen"),
      QStringLiteral("Um eBay zu durchsuchen, braucht Virelo Ihre eBay-Schlüssel (App ID und Cert ID) aus dem "
                     "eBay-Entwicklerprogramm. Ohne sie kann keine Suche gelingen.\n\n"
                     "Möchten Sie die Einstellungen jetzt auf der Seite „eBay-Zugang“ öffnen?")};
  if (!FPresenter->Ask(question)) return;
  // The dialog opens on the "eBay-Zugang" page, and confirmed changes are applied as after the
  // normal dialog.
  FFrmInfo->ShowPage(TFrmInfo::TPage::EbayZugang);
  if (FFrmInfo->ActHelpInfoExecute()) ApplySettings();
}

void TFrmMain::ActCheckUpdateExecute() { CheckForUpdate(this, true); }

// ---------------------------------------------------------------------------------------------
// Display

void TFrmMain::SetImageLists(int dpi) {
  if (dpi == 0) {
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    // The physical DPI is logical DPI times pixel ratio, e.g. 96 × 2 = 192. The value is 96 when
    // there is no screen.
    dpi = screen ? qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()) : 96;
  }
  FIconSizes = IconSizesForDpi(dpi);
  const QWindow* window = windowHandle();
  // Icon sizes chosen for the physical DPI are converted back to logical pixels by the window's
  // ratio.
  const TIconSizes logical = LogicalIconSizes(FIconSizes, window ? window->devicePixelRatio() : devicePixelRatioF());
  FRibbon->SetIconSizes(logical.Small, logical.Large);
}

void TFrmMain::FormAfterMonitorDpiChanged(int newDpi) { SetImageLists(newDpi); }

void TFrmMain::ApplyDisplayOptions() {
  // Only mode 1 means touch; every other value means off.
  const bool touch = FFrmInfo->TouchMode() == 1;
  FRibbon->SetTouchMode(touch);
  FRibbon->SetTabletStyle(FFrmInfo->RibbonMode() == 1);
  // The mask grows with its taller fields; the result grid below gives up the room.
  FPnlTop->SetTouchMode(touch);
  FPnlTop->SetExclusionWarningVisible(!FFrmInfo->ExcludeSellerLines().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Events

bool TFrmMain::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    ApplicationEvents1Hint(static_cast<QStatusTipEvent*>(event)->tip());
    // Taking the tip as a hint and returning true keeps QMainWindow from also showing it as a
    // status bar message.
    return true;
  }
  return QMainWindow::event(event);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // Only resizes of the status bar re-split its panels.
  if (watched == statusBar() && event->type() == QEvent::Resize) StatusBarResize();
  return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The native window exists once the window is shown, so screenChanged can be connected here,
  // once.
  if (!FShown) {
    FShown = true;
    if (QWindow* window = windowHandle())
      connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) {
        // A null screen is ignored. Otherwise the new screen's physical DPI resizes the icons.
        if (screen) FormAfterMonitorDpiChanged(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
      });
    FormShow();
  }
}

void TFrmMain::FormShow() {
  LoadLayout();
  // Whoever starts the program and types, types the keywords.
  FPnlTop->FocusControl(QStringLiteral("CbxSearchText"));
  // Without keys a search could only fail: the window says so first, once it has appeared.
  QTimer::singleShot(0, this, [this] { AskForEbayKeys(); });
  // The silent check runs once the window has appeared.
  QueueWeeklyUpdateCheck(this, FFrmInfo->AutoCheckUpdates(), FDatLastUpdateCheck);
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // The flag runs FormClose once, even if closeEvent comes again.
  if (!FClosed) {
    FClosed = true;
    FormClose();
  }
  QMainWindow::closeEvent(event);
  emit Closed();
}

void TFrmMain::FormClose() {
  // A search still running stops first, so nothing arrives after the settings are written.
  if (FSearchRun->IsRunning()) FSearchRun->ActCancelExecute();
  FWatchAgent->Stop();
  StopPictureDownload();
  // Pending events are handled before saving, so queued completions and thread ends do not arrive
  // after the settings are written.
  QCoreApplication::processEvents();
  // When FSaveOnClose is off, nothing is written.
  if (!FSaveOnClose) return;
  // Shown once; the remaining keys stay as they were and the program still closes.
  ShowingErrors(this, [this] {
    SaveSettings();
    SaveLayout();
  });
}

// ---------------------------------------------------------------------------------------------
// Settings and layout

void TFrmMain::LoadSettings() {
  TkivIniFile ini(IniFileName());
  // Without a saved entry, the last check defaults to now, so a first start counts as just
  // checked.
  FDatLastUpdateCheck = ini.ReadDateTime(kSection, QStringLiteral("DatLastUpdateCheck"), LocalNow());
  for (const char* name : {"ActFilterRow", "ActDownloadPictures", "ActSwitchRowHeight"}) {
    QAction* action = Action(QString::fromUtf8(name));
    // Each toggle defaults to its current state when the ini has no entry.
    action->setChecked(ini.ReadBool(kSection, action->objectName(), action->isChecked()));
  }
  // The grid takes the loaded filter-row and row-height toggles.
  FGrd->ActFilterRowExecute(Action("ActFilterRow")->isChecked());
  FGrd->ActSwitchRowHeightExecute(Action("ActSwitchRowHeight")->isChecked());
  FPnlTop->LoadSettings(ini);
  FDMDB->LoadCategoryUpdateTime();
  FDMDB->CategoriesUpdated = false;
}

void TFrmMain::SaveSettings() {
  TkivIniFile ini(IniFileName());
  for (const char* name : {"ActFilterRow", "ActDownloadPictures", "ActSwitchRowHeight"}) {
    QAction* action = Action(QString::fromUtf8(name));
    ini.WriteBool(kSection, action->objectName(), action->isChecked());
  }
  ini.WriteDateTime(kSection, QStringLiteral("DatLastUpdateCheck"), FDatLastUpdateCheck);
  FPnlTop->SaveSettings(ini);
  // CategoryUpdateTime is written with its tree when a refresh ends (SaveRefreshedCategories).
}

void TFrmMain::LoadLayout() {
  TkivIniFile ini(IniFileName());
  ReadFormPosition(this, ini);
  FRibbon->SetShowTabGroups(
      ini.ReadBool(kSection, FRibbon->objectName() + QStringLiteral("_ShowTabGroups"), FRibbon->ShowTabGroups()));
  FGrd->LoadLayout(ini, kGridLayoutSection);
  // The group panel toggle follows the grid's loaded state.
  Action("ActGroupPanel")->setChecked(FGrd->GroupPanelVisible());
}

void TFrmMain::SaveLayout() {
  TkivIniFile ini(IniFileName());
  WriteFormPosition(this, ini);
  ini.WriteBool(kSection, FRibbon->objectName() + QStringLiteral("_ShowTabGroups"), FRibbon->ShowTabGroups());
  FGrd->SaveLayout(ini, kGridLayoutSection);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Every window resize re-splits the status bar's panels.
  StatusBarResize();
}
