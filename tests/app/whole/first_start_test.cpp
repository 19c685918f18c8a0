// A first start on a machine without any settings, and the manual update check against the
// version file the sandbox publishes.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include "app/main/application_identity.h"
#include "shell/kiv_ini_files.h"
#include "url_catcher.h"
#include "whole_program.h"

namespace {

using namespace whole;

// Points the user's configuration folder at an empty folder and forgets the settings file, as on
// a machine where the program never ran; both come back afterwards.
class TFreshUser {
 public:
  // The previous settings file name and XDG_CONFIG_HOME are saved before being changed. Clearing
  // the file name makes the program work it out again under the new configuration folder.
  TFreshUser() : FSavedIni(IniFileName()), FSavedXdg(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", Home.path().toUtf8());
    SetIniFileName(QString());
  }
  ~TFreshUser() {
    SetIniFileName(FSavedIni);
    // A null saved value means the variable is removed rather than set to an empty string.
    if (FSavedXdg.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", FSavedXdg);
  }
  // Copying is forbidden because each copy's destructor would restore the saved values again.
  TFreshUser(const TFreshUser&) = delete;
  TFreshUser& operator=(const TFreshUser&) = delete;

  // The temporary folder is removed when the object is destroyed; member destruction runs after
  // the destructor body, so the settings are restored first.
  QTemporaryDir Home;
  // This is the data folder the program is expected to create under the configuration folder; the
  // checks below build the file paths from it.
  QString Data() const { return Home.path() + QStringLiteral("/Virelo"); }

 private:
  QString FSavedIni;
  QByteArray FSavedXdg;
};

// The title of a window as the X server holds it for task bars and window managers (read by xprop).
QString XWindowTitle(const QWidget& window) {
  QProcess xprop;
  // xprop prints the property as a line such as _NET_WM_NAME(UTF8_STRING) = "..."; the output is
  // trimmed to drop its trailing newline.
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_NAME")});
  // After ten seconds a marker text is returned in place of the title, so the comparison fails
  // with a readable value.
  if (!xprop.waitForFinished(10000)) return QStringLiteral("<xprop did not answer>");
  return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

TEST(FirstStart, TheDesktopShowsTheWindowTitleExactlyAsTheProgramSetsIt) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
  if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) GTEST_SKIP() << "needs xprop (x11-utils)";
  SetUpApplicationIdentity();
  TWindowFixture f;
  TFrmMain& w = f.Open();
  const QString expected = QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Virelo - Blitzschnelle Suche bei eBay\"");
  // The title reaches the X server asynchronously, so it is polled up to 20 times at 50 ms
  // intervals before the final comparison.
  for (int i = 0; i < 20 && XWindowTitle(w) != expected; ++i) QTest::qWait(50);
  EXPECT_EQ(XWindowTitle(w).toStdString(), expected.toStdString());
}

TEST(FirstStart, OnEmptyFoldersTheWindowOpensQuietlySearchesAndKeepsItsSettingsForTheNextStart) {
  TWindowFixture f;
  TFreshUser user;
  ASSERT_TRUE(QDir(user.Home.path()).isEmpty());

  TFrmMain& w = f.Open();
  // The scripted dialogs of the fixture would record any question or report, so an empty list
  // means nothing was shown.
  EXPECT_TRUE(f.Dialogs.Messages().isEmpty()) << "a first start asks and reports nothing";
  EXPECT_EQ(IniFileName(), user.Data() + QStringLiteral("/Virelo.ini"));
  EXPECT_TRUE(QFileInfo(user.Data()).isDir());
  EXPECT_TRUE(QFileInfo::exists(user.Data() + QStringLiteral("/Virelo.db")));
  // A first start creates the database but no category cache, which is why the category box holds
  // only one entry.
  EXPECT_FALSE(QFileInfo::exists(user.Data() + QStringLiteral("/Categories.bin")));
  EXPECT_EQ(Named<QComboBox>(w, "CbxCategory").count(), 1) << "only \"Alle\" without a category cache";
  EXPECT_EQ(Named<QComboBox>(w, "CbxSearchText").currentText(), QString());
  EXPECT_EQ(w.Grd()->Model()->VisibleRows().size(), 0u);
  EXPECT_EQ(w.StatusPanel()->text(), QString());

  KeyInEverything(w);
  ASSERT_TRUE(SearchByRibbon(w));
  EXPECT_GT(w.DMDB().QryResults.Count(), 300u);
  // Every result is shown, so no filter hides rows on a fresh start.
  EXPECT_EQ(ShownRows(w).size(), w.DMDB().QryResults.Count());
  // Closing the window writes its size and the search history into the settings file checked next.
  f.Close();

  const TkivIniFile ini(user.Data() + QStringLiteral("/Virelo.ini"));
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("FrmMain"), QStringLiteral("Width")));
  EXPECT_EQ(ini.ReadString(QStringLiteral("CbxSearchText"), QStringLiteral("0"), QString()), kEverything);
  // The file name is cleared again so that the second start works out the path afresh, as a new
  // process would.
  SetIniFileName(QString());
  TFrmMain& again = f.Open();
  EXPECT_EQ(IniFileName(), user.Data() + QStringLiteral("/Virelo.ini"));
  EXPECT_EQ(Named<QComboBox>(again, "CbxSearchText").itemText(0), kEverything) << "the history came back";
  f.Close();
}

struct TUpdateCase {
  const char* Name;
  // An empty text leaves the sandbox's published version at its default; the check at the start of
  // the test reads its first character to tell the two cases apart.
  const char* Published;  // empty: the program's own version
  bool AnswerYes;
  const char* Headline;
  const char* TextPart;
  int Mails;
};

class ManualUpdateCheck : public testing::TestWithParam<TUpdateCase> {};

TEST_P(ManualUpdateCheck, TellsTheOutcomeAndWritesAMailOnlyWhenAsked) {
  const TUpdateCase& c = GetParam();
  sandbox::ServiceOptions options = TWindowFixture::Options();
  // The sandbox publishes the case's version in its version file only when the text is not empty.
  if (*c.Published) options.PadVersion = c.Published;
  TWindowFixture f(options);
  TFrmMain& w = f.Open();
  // The catcher records the URLs the program asks to open, so a mail is counted without a mail
  // client starting.
  TUrlCatcher catcher;
  TScriptedTaskDialogs dialogs({c.AnswerYes});
  ClickRibbon(w, "ActCheckUpdate");
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages().front().Headline, QString::fromUtf8(c.Headline));
  EXPECT_TRUE(dialogs.Messages().front().Text.contains(QString::fromUtf8(c.TextPart)))
      << dialogs.Messages().front().Text.toStdString();
  // Only the case that finds a newer version and answers yes opens a mailto URL; its subject
  // starts with the program's name.
  ASSERT_EQ(catcher.Urls.size(), c.Mails);
  if (c.Mails) {
    EXPECT_EQ(catcher.Urls.front().scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(catcher.Urls.front().path().contains(QLatin1Char('@'))) << "to the maker's address";
    EXPECT_TRUE(QUrlQuery(catcher.Urls.front())
                    .queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded)
                    .startsWith(QStringLiteral("Virelo ")));
  }
  // The controls are enabled again after the check, whichever answer was given.
  EXPECT_TRUE(w.ControlsEnabled());
}

// 99.00 is newer than the program's version and 0.01 older; only the newer version asks a
// question, and only the yes answer writes a mail. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Whole, ManualUpdateCheck,
    testing::Values(TUpdateCase{"NewerVersionAnsweredYes", "99.00", true, "Neue Programmversion verfügbar",
                                "Es ist eine neue Version 99.00 vom ", 1},
                    TUpdateCase{"NewerVersionAnsweredNo", "99.00", false, "Neue Programmversion verfügbar",
                                "Möchten Sie uns nun eine E-Mail senden?", 0},
                    TUpdateCase{"SameVersion", "", false, "Keine neue Programmversion verfügbar",
                                "Sie verwenden bereits die aktuelle Programmversion.", 0},
                    TUpdateCase{"OlderVersion", "0.01", false, "Keine neue Programmversion verfügbar",
                                "Sie verwenden bereits die aktuelle Programmversion.", 0}),
    [](const testing::TestParamInfo<TUpdateCase>& info) { return std::string(info.param.Name); });

}  // namespace
