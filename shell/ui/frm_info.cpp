/*
 * Builds the tabbed info and settings dialog and moves its options between the controls and the
 * settings file. The constructor creates four pages whose controls are kept as members. Options,
 * WatchOptions and EbayKeys read these controls, while SetOptions, SetWatchOptions and LoadKeys
 * fill them. ActHelpInfoExecute runs the dialog modally: accept first checks the watch budget and
 * the length of the seller list, a cancelled dialog reloads the stored values, and OK saves them.
 * The key check runs on a thread of its own and reports back through the event loop.
 */
#include "shell/ui/frm_info.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/profile.h"
#include "shell/comma_text.h"
#include "shell/secret_store.h"
#include "shell/maker_facts.h"
#include "shell/manual_folder.h"
#include "shell/project_globals.h"
#include "shell/ui/minimize_path.h"
#include "shell/ui/application_error.h"
#include "shell/ui/task_dialog.h"
#include "shell/ui/url_lbl.h"
#include "shell/version_texts.h"

namespace {

// Fixed width of each folder link. MinimizePath shortens the shown path to fit this width, and the
// full path stays in the tool tip.
constexpr int kPathLinkWidth = 300;
// Edge length, in device-independent pixels, of the program icon on the info page.
constexpr int kProgramIconSize = 48;

// Renders into a pixmap with `ratio` times as many pixels per side and tags it with that ratio, so
// it shows at `size` logical pixels. For example, a 48x48 request at ratio 2 yields 96x96 physical
// pixels.
QPixmap RenderSvg(const QString& resource, const QSize& size, qreal ratio) {
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(resource);
  QPainter painter(&pixmap);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

// Prefers the application's window icon. The bundled SVG is rendered only when no icon is set or
// the icon yields no pixmap.
QPixmap ProgramIcon(qreal ratio) {
  const QIcon appIcon = QGuiApplication::windowIcon();
  if (!appIcon.isNull()) {
    const QPixmap pixmap = appIcon.pixmap(kProgramIconSize, kProgramIconSize);
    if (!pixmap.isNull()) return pixmap;
  }
  return RenderSvg(QStringLiteral(":/shell/virelo_program.svg"), QSize(kProgramIconSize, kProgramIconSize), ratio);
}

// A radio group: a framed caption with one button per entry, numbered from 0.
QGroupBox* CreateChoice(const QString& name, const QString& caption, const QStringList& entries, QButtonGroup*& group,
                        QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  // The button group is owned by the box and handed back through `group`, so the caller's member
  // pointer is set before this function returns.
  group = new QButtonGroup(box);
  for (int i = 0; i < entries.size(); ++i) {
    auto* button = new QRadioButton(entries[i], box);
    // Object names are the group name plus the index, for example RadTouchMode0 and RadTouchMode1.
    button->setObjectName(name + QString::number(i));
    group->addButton(button, i);
    layout->addWidget(button);
  }
  // The first entry starts checked, so checkedId has a valid answer from the start. This requires
  // at least one entry, because button 0 is dereferenced.
  group->button(0)->setChecked(true);
  return box;
}

// The token service "Verbindung prüfen" asks unless the main window names the configured one.
std::string DefaultIdentityUrl() {
  // A non-empty environment variable replaces the default base address, and the token path is
  // appended in either case.
  const QByteArray base = qgetenv("VIRELO_EBAY_BASE_URL");
  return (base.isEmpty() ? std::string("https://api.ebay.com") : base.toStdString()) + "/identity/v1/oauth2/token";
}

// Checks the button with this id. An id that matches no button is ignored, so the current choice
// stays.
void Check(QButtonGroup* group, int id) {
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

}  // namespace

TFrmInfo::TFrmInfo(const QString& ebayApiVersions, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmInfo"));
  setWindowTitle(QStringLiteral("Info/Einstellungen"));
  // No context-help button appears in the title bar; the Hilfe button opens the manual instead.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  FPages = new QTabWidget(this);
  FPages->setObjectName(QStringLiteral("PageControl"));
  // ShowPage and CurrentPage treat a TPage value as the tab index, so the order of these tabs must
  // match that enum.
  FPages->addTab(CreateInfoPage(ebayApiVersions), QStringLiteral("Info"));
  FPages->addTab(CreateGeneralPage(), QStringLiteral("Allgemein"));
  FPages->addTab(CreateSearchPage(), QStringLiteral("Sucheinstellungen"));
  FPages->addTab(CreateKeysPage(), QStringLiteral("eBay-Zugang"));
  // The default key check asks the token service named by DefaultIdentityUrl. CheckKeys copies
  // this function object into each worker thread.
  FKeyCheck = [](const QString& appId, const QString& certId) {
    return CheckEbayKeys(appId, certId, DefaultIdentityUrl());
  };

  auto* buttons = new QDialogButtonBox(this);
  // OK is the only button with the accept role, so it alone leads to accept and its checks.
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("BtnOk"));
  ok->setDefault(true);
  QPushButton* help = buttons->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("BtnHelp"));
  // With autoDefault off, giving this button focus never makes it the button that Enter presses.
  help->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, &TFrmInfo::BtnHelpClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPages);
  layout->addWidget(buttons);
  // The dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ShowPage(TPage::Info);
}

QWidget* TFrmInfo::CreateInfoPage(const QString& ebayApiVersions) {
  // The page is created without a parent; addTab in the constructor makes the tab widget its
  // owner. The other pages are handled the same way.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabInfo"));

  auto* icon = new QLabel(page);
  icon->setObjectName(QStringLiteral("ImgProgram"));
  // The icon is drawn for this widget's device pixel ratio.
  icon->setPixmap(ProgramIcon(devicePixelRatioF()));
  icon->setAlignment(Qt::AlignTop);

  // This label is kept as a member because ProductName reads the shown text back for the mail
  // link.
  FLblProductName = new QLabel(QString::fromUtf8(kProductName), page);
  FLblProductName->setObjectName(QStringLiteral("LblProductName"));
  QFont big = FLblProductName->font();
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  FLblProductName->setFont(big);

  auto* version = new QLabel(QStringLiteral("Version %1").arg(GetVersionInfo(QStringLiteral("ProductVersion"))), page);
  version->setObjectName(QStringLiteral("LblVersion"));
  auto* maker = new QLabel(QString::fromUtf8(kMakerLine), page);
  maker->setObjectName(QStringLiteral("LblMaker"));
  // Clicking the address opens the mail URL that LblMailClick builds from the product name and
  // version.
  auto* mail = new TUrlLbl(QString::fromUtf8(kContactAddress), page);
  mail->setObjectName(QStringLiteral("LblMail"));
  mail->setToolTip(QStringLiteral("E-Mail an %1 schreiben").arg(QString::fromUtf8(kContactAddress)));
  connect(mail, &TUrlLbl::clicked, this, &TFrmInfo::LblMailClick);

  auto* head = new QVBoxLayout;
  head->setSpacing(2);
  head->addWidget(FLblProductName);
  head->addWidget(version);
  head->addSpacing(8);
  head->addWidget(maker);
  head->addWidget(mail, 0, Qt::AlignLeft);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(head, 1);

  auto* moreInfo = new QLabel(QStringLiteral("Aktuelle Version und weitere Infos bei"), page);
  moreInfo->setObjectName(QStringLiteral("LblMoreInfo"));
  auto* logo = new TUrlLbl(page);
  logo->setObjectName(QStringLiteral("ImgLogo"));
  // The logo is rendered at 200 by 48 logical pixels for the dialog's pixel ratio, and clicking it
  // opens kHomepage.
  logo->setPixmap(RenderSvg(QStringLiteral(":/shell/virelo_logo.svg"), QSize(200, 48), devicePixelRatioF()));
  logo->setToolTip(QString::fromUtf8(kHomepage));
  connect(logo, &TUrlLbl::clicked, this, &TFrmInfo::ImgLogoClick);

  auto* facts = new QFormLayout;
  facts->setLabelAlignment(Qt::AlignLeft);
  auto* compiler = new QLabel(CompilerVersionsText(), page);
  compiler->setObjectName(QStringLiteral("LblCompilerVersions"));
  facts->addRow(QStringLiteral("Compiler, dX:"), compiler);
  // Each folder link shows a shortened path. A click opens the full path, taken from the link's
  // tool tip, with the desktop's default handler.
  facts->addRow(QStringLiteral("Programm:"), CreatePathLink(QStringLiteral("LblPathInst"), ProgramFolder(), page));
  facts->addRow(QStringLiteral("Daten:"), CreatePathLink(QStringLiteral("LblPathData"), DataFolder(), page));
  auto* ebay = new QLabel(ebayApiVersions, page);
  ebay->setObjectName(QStringLiteral("LblEbayApiVersions"));
  facts->addRow(QStringLiteral("eBay (F, T):"), ebay);

  auto* line = new QFrame(page);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addSpacing(12);
  layout->addWidget(moreInfo);
  layout->addWidget(logo, 0, Qt::AlignLeft);
  layout->addSpacing(8);
  layout->addWidget(line);
  layout->addLayout(facts);
  layout->addStretch(1);
  return page;
}

// The tool tip also holds the full folder, because OpenPath reads it back; changing the tool tip
// changes what a click opens.
TUrlLbl* TFrmInfo::CreatePathLink(const QString& name, const QString& folder, QWidget* parent) {
  auto* link = new TUrlLbl(parent);
  link->setObjectName(name);
  link->setFixedWidth(kPathLinkWidth);
  link->setToolTip(folder);
  // The shortened text is measured with this label's own font, so it fits the fixed width.
  link->setText(MinimizePath(folder, link->fontMetrics(), kPathLinkWidth));
  connect(link, &TUrlLbl::clicked, this, &TFrmInfo::OpenPath);
  return link;
}

QWidget* TFrmInfo::CreateGeneralPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabAllgemein"));
  FChkAutoCheckUpdates = new QCheckBox(QStringLiteral("Wöchentlich auf Updates prüfen"), page);
  FChkAutoCheckUpdates->setObjectName(QStringLiteral("ChkAutoCheckUpdates"));
  // This is only the state before any options are loaded; LoadOptions overwrites it.
  FChkAutoCheckUpdates->setChecked(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(FChkAutoCheckUpdates);
  layout->addSpacing(6);
  // The entry index is the value that TouchMode returns and that SetOptions checks: 0 is Desktop
  // and 1 is Touch. Ribbon mode works the same way.
  layout->addWidget(CreateChoice(QStringLiteral("RadTouchMode"), QStringLiteral("Darstellungsmodus"),
                                 {QStringLiteral("Desktop (Normale Abstände zwischen Elementen)"),
                                  QStringLiteral("Touch (Große Abstände zwischen Elementen)")},
                                 FRadTouchMode, page));
  layout->addWidget(CreateChoice(QStringLiteral("RadRibbonMode"), QStringLiteral("Darstellung Ribbon-Toolbar"),
                                 {QStringLiteral("Standard (Text und Symbole verschiedener Größe)"),
                                  QStringLiteral("Tablet (Nur Symbole)")},
                                 FRadRibbonMode, page));
  layout->addStretch(1);
  return page;
}

QWidget* TFrmInfo::CreateSearchPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSucheinstellungen"));
  auto* sellers = new QGroupBox(QStringLiteral("Verkäufer ausschließen"), page);
  sellers->setObjectName(QStringLiteral("GrpExcludeSellers"));
  FEdtExcludeSellers = new QPlainTextEdit(sellers);
  FEdtExcludeSellers->setObjectName(QStringLiteral("EdtExcludeSellers"));
  FEdtExcludeSellers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without wrapping, each visible line is one seller name, matching the one-name-per-line rule in
  // the tool tip.
  FEdtExcludeSellers->setLineWrapMode(QPlainTextEdit::NoWrap);
  FEdtExcludeSellers->setToolTip(QStringLiteral("Ein Verkäufername pro Zeile; gilt für jede Suche"));
  auto* sellersLayout = new QVBoxLayout(sellers);
  sellersLayout->addWidget(FEdtExcludeSellers);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(sellers, 1);
  // Index 1 is Browse and index 0 is Finding; SearchApi and SetOptions rely on this mapping.
  layout->addWidget(CreateChoice(QStringLiteral("RadSearchApi"), QStringLiteral("eBay-Schnittstelle"),
                                 {QStringLiteral("Finding API"), QStringLiteral("Browse API (empfohlen für eBay seit 2025)")},
                                 FRadSearchApi, page));
  layout->addWidget(CreateWatchGroup(page));
  // The budget depends on the chosen API, so it is recomputed on each switch. idToggled fires for
  // both the button turned off and the button turned on, so this runs twice per switch.
  connect(FRadSearchApi, &QButtonGroup::idToggled, this, [this] { ShowWatchBudget(); });
  return page;
}

QGroupBox* TFrmInfo::CreateWatchGroup(QWidget* page) {
  auto* group = new QGroupBox(QStringLiteral("Suchagent (beobachtete Suchen)"), page);
  group->setObjectName(QStringLiteral("GrpWatchAgent"));
  FChkWatchAgent = new QCheckBox(QStringLiteral("Beobachtete Suchen ausführen, solange Virelo läuft"), group);
  FChkWatchAgent->setObjectName(QStringLiteral("ChkWatchAgent"));
  FEdtWatchInterval = new QSpinBox(group);
  FEdtWatchInterval->setObjectName(QStringLiteral("EdtWatchInterval"));
  // A value outside this range is clamped by the spin box, including one that SetWatchOptions
  // sets.
  FEdtWatchInterval->setRange(kWatchIntervalMin, kWatchIntervalMax);
  FEdtWatchInterval->setSuffix(QStringLiteral(" Minuten"));
  FEdtWatchInterval->setGroupSeparatorShown(true);
  FLblWatchBudget = new QLabel(group);
  FLblWatchBudget->setObjectName(QStringLiteral("LblWatchBudget"));
  auto* interval = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("Abstand:"), group);
  caption->setBuddy(FEdtWatchInterval);
  interval->addWidget(caption);
  interval->addWidget(FEdtWatchInterval);
  interval->addSpacing(12);
  interval->addWidget(FLblWatchBudget, 1);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(FChkWatchAgent);
  layout->addLayout(interval);
  // Every change of the interval refreshes the budget text.
  connect(FEdtWatchInterval, &QSpinBox::valueChanged, this, [this] { ShowWatchBudget(); });
  // Puts the default watch options into the controls and shows the first budget text.
  // FRadSearchApi already exists here, because the API choice is added to the page before this
  // group.
  SetWatchOptions(TWatchOptions());
  return group;
}

// Stores the callback that gives, for a search API, the list WatchBudget works from, and refreshes
// the shown budget at once.
void TFrmInfo::SetWatchRequests(TWatchRequests requests) {
  FWatchRequests = std::move(requests);
  ShowWatchBudget();
}

TWatchBudget TFrmInfo::CurrentWatchBudget() const {
  // Without a callback, the budget is computed from an empty list; the interval is the value the
  // spin box currently shows.
  return WatchBudget(FWatchRequests ? FWatchRequests(SearchApi()) : QList<int>(), FEdtWatchInterval->value());
}

void TFrmInfo::ShowWatchBudget() {
  // Returns quietly while the budget label has not been created.
  if (!FLblWatchBudget) return;
  const TWatchBudget budget = CurrentWatchBudget();
  FLblWatchBudget->setText(WatchBudgetText(budget));
  // The dynamic property records the verdict on the label. A refused budget is also shown in a
  // warning colour, and an allowed one clears the style sheet again.
  FLblWatchBudget->setProperty("allowed", budget.Allowed);
  FLblWatchBudget->setStyleSheet(budget.Allowed ? QString() : QStringLiteral("color: #b00020;"));
}

TWatchOptions TFrmInfo::WatchOptions() const { return {FChkWatchAgent->isChecked(), FEdtWatchInterval->value()}; }

// setValue triggers ShowWatchBudget only when the value changes. The explicit call covers an
// unchanged value and a change of the checkbox alone.
void TFrmInfo::SetWatchOptions(const TWatchOptions& options) {
  FChkWatchAgent->setChecked(options.Enabled);
  FEdtWatchInterval->setValue(options.IntervalMinutes);
  ShowWatchBudget();
}

QWidget* TFrmInfo::CreateKeysPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabEbayZugang"));
  auto* group = new QGroupBox(QStringLiteral("eBay-Zugang"), page);
  group->setObjectName(QStringLiteral("GrpEbayZugang"));

  // Rich text with external links enabled, so the link opens in the browser without a handler in
  // this class.
  auto* where = new QLabel(QStringLiteral("Ihre Schlüssel (Production Keys) erhalten Sie kostenlos im "
                                          "eBay-Entwicklerprogramm unter <a href=\"https://developer.ebay.com/my/keys\">"
                                          "developer.ebay.com</a>."),
                           group);
  where->setObjectName(QStringLiteral("LblKeysWhere"));
  where->setWordWrap(true);
  where->setTextFormat(Qt::RichText);
  where->setOpenExternalLinks(true);

  FEdtAppId = new QLineEdit(group);
  FEdtAppId->setObjectName(QStringLiteral("EdtAppId"));
  FEdtCertId = new QLineEdit(group);
  FEdtCertId->setObjectName(QStringLiteral("EdtCertId"));
  // The cert ID starts hidden. The toggle button switches both the echo mode and its own caption
  // between Anzeigen and Verbergen.
  FEdtCertId->setEchoMode(QLineEdit::Password);
  auto* show = new QToolButton(group);
  show->setObjectName(QStringLiteral("BtnShowCertId"));
  show->setText(QStringLiteral("Anzeigen"));
  show->setCheckable(true);
  show->setToolTip(QStringLiteral("Cert ID im Klartext anzeigen"));
  connect(show, &QToolButton::toggled, this, [this, show](bool visible) {
    FEdtCertId->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    show->setText(visible ? QStringLiteral("Verbergen") : QStringLiteral("Anzeigen"));
  });
  auto* certRow = new QHBoxLayout;
  certRow->addWidget(FEdtCertId, 1);
  certRow->addWidget(show);

  FBtnCheckKeys = new QPushButton(QStringLiteral("Verbindung prüfen"), group);
  FBtnCheckKeys->setObjectName(QStringLiteral("BtnCheckKeys"));
  // Not auto-default, so Enter in a key field presses OK rather than starting a check.
  FBtnCheckKeys->setAutoDefault(false);
  connect(FBtnCheckKeys, &QPushButton::clicked, this, &TFrmInfo::CheckKeys);
  FLblKeyCheck = new QLabel(group);
  FLblKeyCheck->setObjectName(QStringLiteral("LblKeyCheck"));
  FLblKeyCheck->setWordWrap(true);
  auto* checkRow = new QHBoxLayout;
  checkRow->addWidget(FBtnCheckKeys, 0, Qt::AlignTop);
  checkRow->addWidget(FLblKeyCheck, 1);

  // Hidden until LoadKeys learns that the secret store is unavailable.
  FLblSecretFallback = new QLabel(SettingsFileFallbackText(), group);
  FLblSecretFallback->setObjectName(QStringLiteral("LblSecretFallback"));
  FLblSecretFallback->setWordWrap(true);
  FLblSecretFallback->setVisible(false);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("App ID (Client ID):"), FEdtAppId);
  form->addRow(QStringLiteral("Cert ID (Client Secret):"), certRow);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(where);
  layout->addLayout(form);
  layout->addLayout(checkRow);
  layout->addWidget(FLblSecretFallback);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(group);
  pageLayout->addStretch(1);
  return page;
}

// Both keys are trimmed, so blanks around them are neither checked nor saved.
TEbayKeys TFrmInfo::EbayKeys() const { return {FEdtAppId->text().trimmed(), FEdtCertId->text().trimmed()}; }

void TFrmInfo::LoadKeys(const TkivIniFile& ini) {
  bool storeAvailable = true;
  // storeAvailable starts true and is set by ReadEbayKeys; its value decides whether the fallback
  // note is shown.
  const TEbayKeys keys = ReadEbayKeys(ini, &storeAvailable);
  FEdtAppId->setText(keys.AppId);
  FEdtCertId->setText(keys.CertId);
  FLblSecretFallback->setVisible(!storeAvailable);
  // A check in progress keeps its progress text. Otherwise an earlier result is cleared, because
  // it may concern other keys.
  if (!FCheckingKeys) FLblKeyCheck->clear();
}

void TFrmInfo::CheckKeys() {
  // Only one check runs at a time; the flag is cleared only by KeyCheckDone.
  if (FCheckingKeys) return;
  FCheckingKeys = true;
  FBtnCheckKeys->setEnabled(false);
  FLblKeyCheck->setText(QStringLiteral("Verbindung wird geprüft..."));
  // The keys are copied now, so edits made during the check do not affect it.
  const TEbayKeys keys = EbayKeys();
  // The token request may take the network's time: it runs on a thread of its own, and its
  // outcome comes back through the event loop (not at all when the dialog is gone by then).
  QPointer<TFrmInfo> self(this);
  // The worker captures only copies of the check function and the keys plus the guarded pointer,
  // never the dialog's controls. The result is queued to the application object, so KeyCheckDone
  // runs on the thread that owns that object, not on the worker.
  QThread* worker = QThread::create([self, check = FKeyCheck, keys] {
    const TKeyCheckOutcome outcome = check(keys.AppId, keys.CertId);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, outcome] {
          if (self) self->KeyCheckDone(outcome.Accepted, outcome.Text);
        },
        Qt::QueuedConnection);
  });
  // The thread object deletes itself once its function has returned.
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

// Resets the guard and re-enables the button. The accepted property records on the label whether
// the keys passed.
void TFrmInfo::KeyCheckDone(bool accepted, const QString& text) {
  FCheckingKeys = false;
  FBtnCheckKeys->setEnabled(true);
  FLblKeyCheck->setText(text);
  FLblKeyCheck->setProperty("accepted", accepted);
}

bool TFrmInfo::AutoCheckUpdates() const { return FChkAutoCheckUpdates->isChecked(); }
int TFrmInfo::TouchMode() const { return FRadTouchMode->checkedId(); }
int TFrmInfo::RibbonMode() const { return FRadRibbonMode->checkedId(); }
QStringList TFrmInfo::ExcludeSellerLines() const { return TextLines(FEdtExcludeSellers->toPlainText()); }
// Any id other than 1 counts as Finding.
TSearchApi TFrmInfo::SearchApi() const {
  return FRadSearchApi->checkedId() == 1 ? TSearchApi::Browse : TSearchApi::Finding;
}

TInfoOptions TFrmInfo::Options() const {
  return TInfoOptions{AutoCheckUpdates(), TouchMode(), RibbonMode(), ExcludeSellerLines(), SearchApi()};
}

void TFrmInfo::SetOptions(const TInfoOptions& options) {
  FChkAutoCheckUpdates->setChecked(options.AutoCheckUpdates);
  Check(FRadTouchMode, options.TouchMode);
  Check(FRadRibbonMode, options.RibbonMode);
  // Seller lines are joined by newlines, the reverse of the line split in ExcludeSellerLines.
  FEdtExcludeSellers->setPlainText(options.ExcludeSellers.join('\n'));
  Check(FRadSearchApi, options.SearchApi == TSearchApi::Browse ? 1 : 0);
}

// Opens the settings file at the current IniFileName and loads from it.
void TFrmInfo::LoadOptions() { LoadOptions(TkivIniFile(IniFileName())); }

// Keys missing from the file give the design state (not the controls' present state), so that
// cancelling the dialog also drops changes to options that were never stored.
void TFrmInfo::LoadOptions(const TkivIniFile& ini) {
  SetOptions(ReadOptions(ini, TInfoOptions()));
  SetWatchOptions(ReadWatchOptions(ini));
  LoadKeys(ini);
}

void TFrmInfo::SaveOptions() {
  TkivIniFile ini(IniFileName());
  SaveOptions(ini);
}

// Writes the general options, the watch options and the keys, in that order. If one write throws,
// the later ones are not written.
void TFrmInfo::SaveOptions(TkivIniFile& ini) const {
  WriteOptions(ini, Options());
  WriteWatchOptions(ini, WatchOptions());
  WriteEbayKeys(ini, IniFileName(), EbayKeys());
}

// Runs the dialog modally, first on the search page when called from the exclusion warning. A
// cancelled dialog reloads the file and returns false. OK saves, shows any save error over the
// parent, and still returns true.
bool TFrmInfo::ActHelpInfoExecute(bool fromExclusionWarning) {
  if (fromExclusionWarning) ShowPage(TPage::Sucheinstellungen);
  if (exec() != QDialog::Accepted) {
    // Reloading discards the user's edits, so the next showing starts from the stored values.
    LoadOptions();
    return false;
  }
  // The options stay in the controls for this run; the user learns that they were not stored.
  ShowingErrors(parentWidget(), [this] { SaveOptions(); });
  return true;
}

void TFrmInfo::accept() {
  // The watched searches and a shorter interval could pass eBay's daily limit: refused with an
  // interval that suffices.
  if (const TWatchBudget budget = CurrentWatchBudget(); !budget.Allowed) {
    ShowPage(TPage::Sucheinstellungen);
    FEdtWatchInterval->setFocus();
    TaskDialog::Show(this, {TTaskKind::Warning, QStringLiteral("Zu viele Abrufe am Tag"), budget.Refusal});
    return;
  }
  // The code treats the storable list as a leading part of the lines. The first seller left out is
  // therefore at index storable.size(): if 40 of 42 fit, the message names the forty-first line.
  const QStringList sellers = ExcludeSellerLines();
  const QStringList storable = StorableExcludeSellers(sellers);
  if (storable.size() < sellers.size()) {
    ShowPage(TPage::Sucheinstellungen);
    // German number formatting groups the limit's digits with dots; for example, 10000 would show
    // as 10.000.
    const QLocale german(QLocale::German, QLocale::Germany);
    TaskDialog::Show(this, {TTaskKind::Warning, QStringLiteral("Die Ausschlussliste ist zu lang"),
                            QStringLiteral("Gespeichert werden höchstens %1 Zeichen: %2 von %3 Verkäufern passen, "
                                           "ab »%4« würde die Liste abgeschnitten.\n\nBitte kürzen Sie die Liste.")
                                .arg(german.toString(int(platform::TIniFile::MaxValueLength)))
                                .arg(storable.size())
                                .arg(sellers.size())
                                .arg(sellers.at(storable.size()))});
    return;
  }
  // The dialog closes as accepted only after both checks have passed.
  QDialog::accept();
}

void TFrmInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowWatchBudget();  // searches may have become watched since the dialog was last open
  // Centres the dialog on the available area of its screen, after the base class has handled the
  // show event.
  if (const QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
}

void TFrmInfo::ShowPage(TPage page) { FPages->setCurrentIndex(static_cast<int>(page)); }

TFrmInfo::TPage TFrmInfo::CurrentPage() const { return static_cast<TPage>(FPages->currentIndex()); }

QString TFrmInfo::ProductName() const { return FLblProductName->text(); }

// The folder comes from the sender's tool tip, which CreatePathLink set. A sender that does not
// cast to QLabel does nothing.
void TFrmInfo::OpenPath() {
  if (auto* link = qobject_cast<QLabel*>(sender())) QDesktopServices::openUrl(QUrl::fromLocalFile(link->toolTip()));
}

void TFrmInfo::LblMailClick() {
  // Uses the product name shown on the label and the compiled-in product version.
  QDesktopServices::openUrl(ContactMailUrl(ProductName(), GetVersionInfo(QStringLiteral("ProductVersion"))));
}

void TFrmInfo::ImgLogoClick() { QDesktopServices::openUrl(QUrl(QString::fromUtf8(kHomepage))); }

void TFrmInfo::BtnHelpClick() {
  QUrl help = QUrl::fromLocalFile(ManualFolder() + QStringLiteral("virelo.html"));
  // The fragment is "hilfe-" followed by kHelpContext, which selects the section within the local
  // manual page.
  help.setFragment(QStringLiteral("hilfe-%1").arg(kHelpContext));
  QDesktopServices::openUrl(help);
}
