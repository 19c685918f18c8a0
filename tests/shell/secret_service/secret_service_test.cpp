// The keys against a real Secret Service: gnome-keyring on a session bus of the test's own
// (with_private_bus.sh), and the same bus without any store. The tests never run against the
// desktop's own keyring: outside with_private_bus.sh they are skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "../../search/qstring_printer.h"
#include "shell/ebay_keys.h"
#include "shell/project_globals.h"
#include "shell/secret_store.h"
#include "shell/ui/frm_info.h"
#include "../ui/settings_dialog_helpers.h"

namespace {

using TResult = TSecretStore::TResult;

// When the variable is not set, the result matches neither "store" nor "nostore", so every test of
// both fixtures skips in SetUp.
QString PrivateBusMode() { return QString::fromLocal8Bit(std::getenv("VIRELO_PRIVATE_SECRET_SERVICE")); }

class SecretServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before the settings file name and the store are set, so a skipped test
    // changes neither.
    if (PrivateBusMode() != ExpectedMode()) GTEST_SKIP() << "runs only through with_private_bus.sh " << ExpectedMode();
    ASSERT_TRUE(folder_.isValid());
    // Each test writes to a fresh settings file in its own temporary folder, which is removed
    // together with the fixture.
    SetIniFileName(folder_.path() + "/Virelo.ini");
    SetSecretStore(nullptr);  // the desktop's store, reached through QtKeychain
  }
  // Each subclass names the mode the bus script has to announce, so the same tests never run in
  // both modes.
  virtual const char* ExpectedMode() const = 0;

  // Opens the dialog, types the keys and presses OK.
  static void EnterKeys(const char* appId, const char* certId) {
    TFrmInfo dialog("");
    dialog.LoadOptions();
    // ActHelpInfoExecute blocks until the dialog closes, so the typing is queued with a zero timer
    // and runs inside the dialog's own loop. Clicking OK there ends the loop and makes the call
    // return true.
    QTimer::singleShot(0, &dialog, [&] {
      Find<QLineEdit>(dialog, "EdtAppId")->setText(appId);
      Find<QLineEdit>(dialog, "EdtCertId")->setText(certId);
      Find<QAbstractButton>(dialog, "BtnOk")->click();
    });
    EXPECT_TRUE(dialog.ActHelpInfoExecute());
  }

  // A fixture member, so the folder outlives every dialog of the test.
  QTemporaryDir folder_;
};

class WithSecretService : public SecretServiceTest {
  const char* ExpectedMode() const override { return "store"; }
};

class WithoutSecretService : public SecretServiceTest {
  const char* ExpectedMode() const override { return "nostore"; }
};

TEST_F(WithSecretService, TheStoreKeepsReplacesAndRemovesASecret) {
  TKeychainStore store;
  QString secret = "unverändert";
  // A key that was never written gives NotFound and leaves the output argument as it was.
  EXPECT_EQ(store.Read("Nie geschrieben", secret), TResult::NotFound);
  EXPECT_EQ(secret, "unverändert");

  // Over 200 characters with non-ASCII letters, so the round trip checks both length and encoding.
  const QString first = "PRD-Schlüssel-äöü-" + QString(200, QChar('x'));
  EXPECT_EQ(store.Write("Probe", first), TResult::Ok);
  EXPECT_EQ(store.Read("Probe", secret), TResult::Ok);
  EXPECT_EQ(secret, first);
  // Writing a key that already exists replaces its value instead of failing.
  EXPECT_EQ(store.Write("Probe", "zweiter Wert"), TResult::Ok);
  EXPECT_EQ(store.Read("Probe", secret), TResult::Ok);
  EXPECT_EQ(secret, "zweiter Wert");

  EXPECT_EQ(store.Remove("Probe"), TResult::Ok);
  EXPECT_EQ(store.Read("Probe", secret), TResult::NotFound);
}

TEST_F(WithSecretService, TheDialogKeepsTheClientSecretInTheStoreAndOutOfTheSettingsFile) {
  EnterKeys("Anna-Virelo-PRD-1234", "PRD-geheim-5678");
  EXPECT_TRUE(IniText().contains("AppID=Anna-Virelo-PRD-1234")) << IniText().toStdString();
  EXPECT_FALSE(IniText().contains("geheim")) << IniText().toStdString();

  QString stored;
  // A separate TKeychainStore reads the value back, so the secret really reached the service and
  // was not only kept by the dialog.
  EXPECT_EQ(TKeychainStore().Read(QString::fromLatin1(kCertIdSecretKey), stored), TResult::Ok);
  EXPECT_EQ(stored, "PRD-geheim-5678");

  TFrmInfo next("");
  next.LoadOptions();
  EXPECT_EQ(next.EbayKeys(), (TEbayKeys{"Anna-Virelo-PRD-1234", "PRD-geheim-5678"}));
  EXPECT_TRUE(Find<QLabel>(next, "LblSecretFallback")->isHidden());

  // An emptied field removes the secret from the store as well.
  EnterKeys("Anna-Virelo-PRD-1234", "");
  // Emptying the Cert ID and pressing OK removes the secret from the store, and no CertID line is
  // written to the file either.
  EXPECT_EQ(TKeychainStore().Read(QString::fromLatin1(kCertIdSecretKey), stored), TResult::NotFound);
  EXPECT_FALSE(IniText().contains("CertID")) << IniText().toStdString();
}

TEST_F(WithoutSecretService, TheStoreReportsItselfUnavailableAndTheSecretGoesToTheSettingsFile) {
  QString secret;
  // Without a store, Read and Write both answer Unavailable rather than NotFound, and that answer
  // is what sends the dialog's secret into the settings file.
  EXPECT_EQ(TKeychainStore().Read("Probe", secret), TResult::Unavailable);
  EXPECT_EQ(TKeychainStore().Write("Probe", "Wert"), TResult::Unavailable);

  TFrmInfo dialog("");
  dialog.LoadOptions();
  // The notice already shows after LoadOptions, before any key is typed.
  EXPECT_FALSE(Find<QLabel>(dialog, "LblSecretFallback")->isHidden());
  EnterKeys("Anna-Virelo-PRD-1234", "PRD-geheim-5678");
  EXPECT_TRUE(IniText().contains("CertID=PRD-geheim-5678")) << IniText().toStdString();

  TFrmInfo next("");
  next.LoadOptions();
  EXPECT_EQ(next.EbayKeys().CertId, "PRD-geheim-5678");
}

}  // namespace
