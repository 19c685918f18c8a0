// TFrmInfo: the settings dialog "Info/Einstellungen" with the pages "Info", "Allgemein",
// "Sucheinstellungen" and "eBay-Zugang" (the user's eBay keys). The main window creates it once
// and keeps it for the run; its controls hold the options that the rest of the program reads.
//
//   FrmInfo = new TFrmInfo(EbayApiVersionsText(DMDB->eBayFinding, DMDB->eBayTrading), this);
//   FrmInfo->LoadOptions();                         // start-up, after LoadSettings
//   if (FrmInfo->ActHelpInfoExecute()) ApplyDisplayOptions();            // "Einstellungen"
//   if (FrmInfo->ActHelpInfoExecute(true)) ApplyDisplayOptions();        // the exclusion warning icon
//   FrmInfo->AutoCheckUpdates(); FrmInfo->TouchMode(); FrmInfo->RibbonMode();
//   FrmInfo->ExcludeSellerLines(); FrmInfo->SearchApi();
//
// The page "Sucheinstellungen" also holds the search agent's settings (on/off, interval) with the
// calls per day the watched searches need against eBay's daily limit.
//
// Confirming with "OK" writes the options (section "Options", and SearchApi of "eBaySession") and
// the eBay keys (App ID to the settings file, Cert ID to the desktop's secret store);
// any other close reads them back, which drops the changes. IniFileName must be set before the
// dialog is created (the "Daten:" link shows its folder).
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

#include "shell/ebay_key_check.h"
#include "shell/ebay_keys.h"
#include "shell/info_options.h"
#include "shell/watch_options.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TUrlLbl;

class TFrmInfo : public QDialog {
  Q_OBJECT

 public:
  enum class TPage { Info, Allgemein, Sucheinstellungen, EbayZugang };
  // What "Verbindung prüfen" runs (on a worker thread) with the keys as typed.
  using TKeyCheck = std::function<TKeyCheckOutcome(const QString& appId, const QString& certId)>;
  static constexpr int kHelpContext = 3;

  explicit TFrmInfo(const QString& ebayApiVersions, QWidget* parent = nullptr);

  // The options as the controls hold them now.
  bool AutoCheckUpdates() const;
  int TouchMode() const;   // 0 desktop, 1 touch
  int RibbonMode() const;  // 0 standard, 1 tablet
  QStringList ExcludeSellerLines() const;
  TSearchApi SearchApi() const;
  // The search agent's settings as the controls hold them.
  TWatchOptions WatchOptions() const;
  void SetWatchOptions(const TWatchOptions& options);
  // The keys as typed.
  TEbayKeys EbayKeys() const;
  TInfoOptions Options() const;
  void SetOptions(const TInfoOptions& options);

  // Section "Options" of the settings file into and out of the controls (IniFileName by default).
  void LoadOptions();
  void LoadOptions(const TkivIniFile& ini);
  void SaveOptions();
  void SaveOptions(TkivIniFile& ini) const;

  // Shows the dialog modally, on the page "Sucheinstellungen" when it is opened from the exclusion
  // warning icon, else on the page shown last. True when confirmed with "OK" (the options are
  // saved then); otherwise the stored options are back in the controls.
  bool ActHelpInfoExecute(bool fromExclusionWarning = false);
  // OK: a global exclusion list longer than the settings file keeps is refused with a warning
  // (the dialog stays open on "Sucheinstellungen"), so that no name is silently dropped.
  void accept() override;

  void ShowPage(TPage page);
  // Replaces the check of "Verbindung prüfen" (the main window's knows the configured token
  // service; the default asks eBay's, or the sandbox's of VIRELO_EBAY_BASE_URL).
  void SetKeyCheck(TKeyCheck check) { FKeyCheck = std::move(check); }
  // The requests each watched search sends per run with `api` (the main window reads them from the
  // saved searches); the page "Sucheinstellungen" shows the calls per day they need at the
  // interval, and OK refuses an interval that passes the budget. None unless set.
  using TWatchRequests = std::function<QList<int>(TSearchApi api)>;
  void SetWatchRequests(TWatchRequests requests);
  // The budget at the interval and service as the controls hold them.
  TWatchBudget CurrentWatchBudget() const;
  // Starts the check as the button does; the outcome arrives in LblKeyCheck.
  void CheckKeys();
  bool IsCheckingKeys() const { return FCheckingKeys; }
  TPage CurrentPage() const;
  // "Virelo", for the main window's caption.
  QString ProductName() const;

 protected:
  // Centred on the screen each time it opens.
  void showEvent(QShowEvent* event) override;

 private slots:
  void OpenPath();
  void ShowWatchBudget();
  void LblMailClick();
  void ImgLogoClick();
  void BtnHelpClick();
  void KeyCheckDone(bool accepted, const QString& text);

 private:
  QWidget* CreateInfoPage(const QString& ebayApiVersions);
  QWidget* CreateGeneralPage();
  QWidget* CreateSearchPage();
  QGroupBox* CreateWatchGroup(QWidget* page);
  QWidget* CreateKeysPage();
  void LoadKeys(const TkivIniFile& ini);
  TUrlLbl* CreatePathLink(const QString& name, const QString& folder, QWidget* parent);

  QTabWidget* FPages = nullptr;
  QLabel* FLblProductName = nullptr;
  QCheckBox* FChkAutoCheckUpdates = nullptr;
  QButtonGroup* FRadTouchMode = nullptr;
  QButtonGroup* FRadRibbonMode = nullptr;
  QButtonGroup* FRadSearchApi = nullptr;
  QPlainTextEdit* FEdtExcludeSellers = nullptr;
  QCheckBox* FChkWatchAgent = nullptr;
  QSpinBox* FEdtWatchInterval = nullptr;
  QLabel* FLblWatchBudget = nullptr;
  TWatchRequests FWatchRequests;
  QLineEdit* FEdtAppId = nullptr;
  QLineEdit* FEdtCertId = nullptr;
  QPushButton* FBtnCheckKeys = nullptr;
  QLabel* FLblKeyCheck = nullptr;
  QLabel* FLblSecretFallback = nullptr;
  TKeyCheck FKeyCheck;
  bool FCheckingKeys = false;
};
