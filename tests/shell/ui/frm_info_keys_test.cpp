// The page "eBay-Zugang" of the settings dialog: the keys written on OK only (App ID to the
// settings file, Cert ID to the secret store, or to the owner-only settings file when no store
// answers, which the page then says), the hidden Cert ID, and "Verbindung prüfen" against the
// sandbox with right and wrong keys while the dialog stays responsive.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../../search/qstring_printer.h"
#include "sandbox/service/sandbox_service.h"
#include "shell/ebay_keys.h"
#include "shell/project_globals.h"
#include "shell/secret_store.h"
#include "shell/ui/frm_info.h"
#include "settings_dialog_helpers.h"

namespace {

// A secret store in memory, or one that never answers (no Secret Service on the desktop).
class TMemoryStore : public TSecretStore {
 public:
  // Holds a reference to the fixture's map, so secrets survive each store that UseStore swaps in
  // and stay visible to the test.
  explicit TMemoryStore(QMap<QString, QString>& secrets, bool available = true)
      : FSecrets(secrets), FAvailable(available) {}
  // An unavailable store answers Unavailable before looking at the map. Read changes `secret` only
  // when the key exists.
  TResult Read(const QString& key, QString& secret) override {
    if (!FAvailable) return TResult::Unavailable;
    if (!FSecrets.contains(key)) return TResult::NotFound;
    secret = FSecrets.value(key);
    return TResult::Ok;
  }
  TResult Write(const QString& key, const QString& secret) override {
    if (!FAvailable) return TResult::Unavailable;
    FSecrets.insert(key, secret);
    return TResult::Ok;
  }
  TResult Remove(const QString& key) override {
    if (!FAvailable) return TResult::Unavailable;
    // QMap::remove returns how many entries it removed, so a missing key gives NotFound.
    return FSecrets.remove(key) ? TResult::Ok : TResult::NotFound;
  }

 private:
  QMap<QString, QString>& FSecrets;
  bool FAvailable;
};

class FrmInfoKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    SetIniFileName(folder_.path() + "/Virelo.ini");
    UseStore(true);
  }
  // Resets the global store after each test, so no installed store keeps referring to this
  // fixture's map once the map is destroyed.
  void TearDown() override { SetSecretStore(nullptr); }
  // SetSecretStore takes the store over; each call replaces the previous one, but every store
  // shares the same map.
  void UseStore(bool available) { SetSecretStore(std::make_unique<TMemoryStore>(secrets_, available)); }
  static bool Execute(TFrmInfo& dialog, const std::function<void()>& whileOpen) {
    QTimer::singleShot(0, &dialog, whileOpen);
    return dialog.ActHelpInfoExecute();
  }
  // Only fills the fields; nothing is stored until OK is pressed.
  void Type(TFrmInfo& dialog, const char* appId, const char* certId) {
    Find<QLineEdit>(dialog, "EdtAppId")->setText(appId);
    Find<QLineEdit>(dialog, "EdtCertId")->setText(certId);
  }

  QTemporaryDir folder_;
  QMap<QString, QString> secrets_;
};

TEST_F(FrmInfoKeysTest, OkWritesTheKeysAndCancelDoesNot) {
  TFrmInfo dialog("");
  dialog.LoadOptions();
  EXPECT_TRUE(Execute(dialog, [&] {
    // The blanks around the App ID are trimmed, as the "AppID=...\n" check shows.
    Type(dialog, " Anna-Virelo-PRD-1234 ", "PRD-geheim-5678");
    Find<QAbstractButton>(dialog, "BtnOk")->click();
  }));
  EXPECT_TRUE(IniText().contains("[eBaySession]")) << IniText().toStdString();
  EXPECT_TRUE(IniText().contains("AppID=Anna-Virelo-PRD-1234\n")) << IniText().toStdString();
  EXPECT_FALSE(IniText().contains("geheim")) << "the secret stays out of the settings file";
  // The secret is kept in the store under the key "eBay Cert ID".
  EXPECT_EQ(secrets_.value("eBay Cert ID"), "PRD-geheim-5678");

  // The whole file text before the cancelled run, compared in full afterwards.
  const QString file = IniText();
  EXPECT_FALSE(Execute(dialog, [&] {
    Type(dialog, "Andere-ID", "anderes-Geheimnis");
    dialog.reject();
  }));
  EXPECT_EQ(IniText(), file);
  EXPECT_EQ(secrets_.value("eBay Cert ID"), "PRD-geheim-5678");
  // After a cancel, the dialog's fields show the stored keys again, not the ones typed.
  EXPECT_EQ(dialog.EbayKeys(), (TEbayKeys{"Anna-Virelo-PRD-1234", "PRD-geheim-5678"})) << "the stored keys are back";

  TFrmInfo next("");
  next.LoadOptions();
  EXPECT_EQ(next.EbayKeys(), (TEbayKeys{"Anna-Virelo-PRD-1234", "PRD-geheim-5678"}));
  EXPECT_TRUE(Find<QLabel>(next, "LblSecretFallback")->isHidden());
}

TEST_F(FrmInfoKeysTest, WithoutASecretStoreTheSecretGoesToTheOwnerOnlySettingsFileAndThePageSaysSo) {
  // The store is unavailable before LoadOptions, so the page already shows the fallback notice on
  // loading.
  UseStore(false);
  TFrmInfo dialog("");
  dialog.LoadOptions();
  const QLabel* fallback = Find<QLabel>(dialog, "LblSecretFallback");
  EXPECT_FALSE(fallback->isHidden());
  EXPECT_EQ(fallback->text(),
            "Kein Schlüsselbund des Desktops erreichbar: Der Client Secret wird in der Einstellungsdatei gespeichert, "
            "die nur für Ihr Benutzerkonto lesbar ist.");
  EXPECT_TRUE(Execute(dialog, [&] {
    Type(dialog, "Anna-Virelo-PRD-1234", "PRD-geheim-5678");
    Find<QAbstractButton>(dialog, "BtnOk")->click();
  }));
  EXPECT_TRUE(IniText().contains("CertID=PRD-geheim-5678")) << IniText().toStdString();
  // The mode bits themselves (CI runs as root, so they are read, never relied upon to refuse).
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  EXPECT_EQ(QFile::permissions(IniFileName()) & others, QFileDevice::Permissions());
  EXPECT_EQ(QFile::permissions(folder_.path()) & others, QFileDevice::Permissions());

  TFrmInfo next("");
  next.LoadOptions();
  EXPECT_EQ(next.EbayKeys().CertId, "PRD-geheim-5678");

  // Once a store answers again, the secret moves there and leaves the file.
  UseStore(true);
  // Pressing OK with no change is enough: with a store answering again, the Cert ID goes to the
  // store and its line leaves the file.
  EXPECT_TRUE(Execute(next, [&] { Find<QAbstractButton>(next, "BtnOk")->click(); }));
  EXPECT_FALSE(IniText().contains("geheim")) << IniText().toStdString();
  EXPECT_EQ(secrets_.value("eBay Cert ID"), "PRD-geheim-5678");
}

TEST_F(FrmInfoKeysTest, TheCertIdIsShownAsDotsUntilAskedFor) {
  TFrmInfo dialog("");
  QLineEdit* cert = Find<QLineEdit>(dialog, "EdtCertId");
  EXPECT_EQ(cert->echoMode(), QLineEdit::Password);
  QAbstractButton* show = Find<QAbstractButton>(dialog, "BtnShowCertId");
  // The button toggles between hiding and showing, and its caption changes with it.
  show->click();
  EXPECT_EQ(cert->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(show->text(), "Verbergen");
  show->click();
  EXPECT_EQ(cert->echoMode(), QLineEdit::Password);
}

// Starts a sandbox service with 50 listings and 20 categories and points the program at it through
// VIRELO_EBAY_BASE_URL. TearDown undoes these steps in reverse order before the store is reset.
class KeyCheckTest : public FrmInfoKeysTest {
 protected:
  void SetUp() override {
    FrmInfoKeysTest::SetUp();
    sandbox::ServiceOptions options;
    options.Listings = 50;
    options.Categories = 20;
    service_ = std::make_unique<sandbox::SandboxService>(options);
    service_->Start();
    qputenv("VIRELO_EBAY_BASE_URL", service_->BaseUrl().c_str());
  }
  void TearDown() override {
    qunsetenv("VIRELO_EBAY_BASE_URL");
    service_->Stop();
    FrmInfoKeysTest::TearDown();
  }
  // Presses "Verbindung prüfen" and waits for its outcome, counting the events served meanwhile.
  QString Check(TFrmInfo& dialog, int* eventsMeanwhile = nullptr) {
    Find<QAbstractButton>(dialog, "BtnCheckKeys")->click();
    // Right after the click the check is still running and the button is disabled, so the request
    // does not block the click.
    EXPECT_TRUE(dialog.IsCheckingKeys());
    EXPECT_FALSE(Find<QAbstractButton>(dialog, "BtnCheckKeys")->isEnabled());
    int events = 0;
    QTimer tick;
    // A 10 ms timer counts the turns of the event loop while qWaitFor polls for up to 10 seconds.
    QObject::connect(&tick, &QTimer::timeout, [&] { ++events; });
    tick.start(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsCheckingKeys(); }, 10000));
    if (eventsMeanwhile) *eventsMeanwhile = events;
    EXPECT_TRUE(Find<QAbstractButton>(dialog, "BtnCheckKeys")->isEnabled());
    return Find<QLabel>(dialog, "LblKeyCheck")->text();
  }
  std::unique_ptr<sandbox::SandboxService> service_;
};

TEST_F(KeyCheckTest, RightKeysAreAcceptedWhileTheDialogStaysResponsive) {
  sandbox::FaultSettings slow;
  // A 300 ms delay gives the 10 ms timer time for about thirty ticks, so reaching at least ten
  // shows the event loop was not blocked.
  slow.DelayMs = 300;
  service_->SetFaults(slow);
  TFrmInfo dialog("");
  const sandbox::SandboxCredentials keys = sandbox::DefaultCredentials();
  Type(dialog, keys.AppID.c_str(), keys.CertID.c_str());
  int events = 0;
  EXPECT_EQ(Check(dialog, &events), "eBay hat die Schlüssel angenommen.");
  EXPECT_GE(events, 10) << "the event loop ran while the token was fetched";
  EXPECT_EQ(service_->TokenRequests(), 1);
  // No OK was pressed and no LoadOptions was run, so the settings file must not exist at all.
  EXPECT_FALSE(QFile::exists(IniFileName())) << "checking stores nothing";
}

TEST_F(KeyCheckTest, WrongKeysGetEbaysOAuthErrorText) {
  TFrmInfo dialog("");
  Type(dialog, sandbox::DefaultCredentials().AppID.c_str(), "falsch");
  // The service's error description and code follow the German prefix.
  EXPECT_EQ(Check(dialog), "eBay hat die Schlüssel abgelehnt: client authentication failed (invalid_client)");
}

TEST_F(KeyCheckTest, MissingKeysAreNamedWithoutACall) {
  TFrmInfo dialog("");
  Type(dialog, "", "");
  // Empty fields are reported before any request, so the sandbox counts no token requests.
  EXPECT_EQ(Check(dialog), "Bitte geben Sie App ID und Cert ID ein.");
  EXPECT_EQ(service_->TokenRequests(), 0);
}

TEST_F(FrmInfoKeysTest, ThePageAsItLooks) {
  UseStore(false);  // with the line about the settings file
  TFrmInfo dialog("4.53.1.13.0, 4.53.1279");
  dialog.LoadOptions();
  dialog.ShowPage(TFrmInfo::TPage::EbayZugang);
  Type(dialog, "Anna-Virelo-PRD-1234abcd-5678efgh", "PRD-1234abcd5678-90ef-4a1b-8c2d-3e4f");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QString png = qEnvironmentVariable("VIRELO_SHOT_DIR");
  // The picture is saved only when VIRELO_SHOT_DIR is set; the label check below always runs.
  if (!png.isEmpty()) {
    EXPECT_TRUE(dialog.grab().save(png + "/frm_info_ebay_zugang.png"));
  }
  // Every text whole: the labels fit their controls.
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    // Labels that are hidden or wrap are skipped; every other label must be at least as wide as
    // its size hint.
    if (!label->isVisibleTo(&dialog) || label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  dialog.hide();
}

}  // namespace
