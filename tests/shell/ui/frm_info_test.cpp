// The settings dialog: confirming stores the options, cancelling brings back the stored ones, the
// exclusion warning opens the search page, and the "Info" page shows its facts and shortened paths.
#include "shell/ui/frm_info.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "../../search/qstring_printer.h"
#include "shell/project_globals.h"
#include "shell/ui/task_dialog.h"
#include "shell/ui/url_lbl.h"
#include "settings_dialog_helpers.h"

namespace {

class FrmInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    SetIniFileName(folder_.path() + "/Virelo.ini");
  }
  // Writes raw bytes, so the test controls the exact stored text, quotes included.
  void WriteIni(const QByteArray& content) {
    QFile f(IniFileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // Opens the dialog modally; `whileOpen` runs inside the dialog's event loop and must close it.
  static bool Execute(TFrmInfo& dialog, bool fromWarning, const std::function<void()>& whileOpen) {
    // `fromWarning` opens the dialog as the exclusion warning does, which selects the search page.
    QTimer::singleShot(0, &dialog, whileOpen);
    return dialog.ActHelpInfoExecute(fromWarning);
  }
  QTemporaryDir folder_;
};

TEST_F(FrmInfoTest, CancelAfterEditingTheListRestoresItAsStored) {
  // The quoted "alt 2" reads back as one name containing a blank.
  WriteIni("[Options]\nEdtExcludeSellers=alt_1,\"alt 2\"\n");
  TFrmInfo dialog("4.53.1.13.0, 4.53.1279");
  dialog.LoadOptions();
  ASSERT_EQ(dialog.ExcludeSellerLines(), QStringList({"alt_1", "alt 2"}));
  const QString before = IniText();
  const bool confirmed = Execute(dialog, true, [&] {
    Find<QPlainTextEdit>(dialog, "EdtExcludeSellers")->setPlainText("neu\nganz neu");
    Find<QCheckBox>(dialog, "ChkAutoCheckUpdates")->setChecked(false);
    dialog.reject();
  });
  EXPECT_FALSE(confirmed);
  // After a cancel the getters give the stored values again, not the edited ones.
  EXPECT_EQ(dialog.ExcludeSellerLines(), QStringList({"alt_1", "alt 2"}));
  EXPECT_TRUE(dialog.AutoCheckUpdates());
  EXPECT_EQ(IniText(), before) << "a cancelled dialog writes nothing";
}

TEST_F(FrmInfoTest, OkStoresEveryOption) {
  TFrmInfo dialog("");
  dialog.LoadOptions();
  const bool confirmed = Execute(dialog, false, [&] {
    // The trailing newline adds no empty name, and a name with a blank is written in quotes.
    Find<QPlainTextEdit>(dialog, "EdtExcludeSellers")->setPlainText("müller\nhans peter\n");
    Find<QCheckBox>(dialog, "ChkAutoCheckUpdates")->setChecked(false);
    Find<QRadioButton>(dialog, "RadTouchMode1")->setChecked(true);
    Find<QRadioButton>(dialog, "RadRibbonMode1")->setChecked(true);
    Find<QRadioButton>(dialog, "RadSearchApi0")->setChecked(true);
    Find<QAbstractButton>(dialog, "BtnOk")->click();
  });
  EXPECT_TRUE(confirmed);
  const QString ini = IniText();
  EXPECT_TRUE(ini.contains("EdtExcludeSellers=müller,\"hans peter\"")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("ChkAutoCheckUpdates=0"));
  EXPECT_TRUE(ini.contains("RadTouchMode=1"));
  EXPECT_TRUE(ini.contains("RadRibbonMode=1"));
  // The search API goes to the eBaySession section as "Finding", not to the Options section.
  EXPECT_TRUE(ini.contains("[eBaySession]\nSearchApi=Finding")) << ini.toStdString();

  TFrmInfo next("");
  next.LoadOptions();
  EXPECT_EQ(next.Options(), dialog.Options());
  EXPECT_EQ(next.ExcludeSellerLines(), QStringList({"müller", "hans peter"}));
  EXPECT_EQ(next.TouchMode(), 1);
  EXPECT_EQ(next.RibbonMode(), 1);
  EXPECT_EQ(next.SearchApi(), TSearchApi::Finding);
}

// The agent's settings beside the calls per day of the watched searches (here 15 of one request
// each, 96 runs a day at 15 minutes): OK refuses an interval past 80 % of eBay's 5,000 calls and
// names one that suffices, then takes the shorter list of searches at the same interval.
TEST_F(FrmInfoTest, TheAgentIntervalIsRefusedWhenTheWatchedSearchesWouldPassTheDailyBudget) {
  TFrmInfo dialog("");
  dialog.LoadOptions();
  // The default is an enabled agent at 15 minutes.
  EXPECT_EQ(dialog.WatchOptions(), TWatchOptions({true, 15}));
  int watched = 15;
  dialog.SetWatchRequests([&](TSearchApi) { return QList<int>(watched, 1); });
  auto* budget = Find<QLabel>(dialog, "LblWatchBudget");
  // 15 searches of one request each, run 96 times a day, make 1,440 calls, which is 28.8 % of
  // 5,000, shown as 29 %. The figures use German digit grouping.
  EXPECT_EQ(budget->text(), "1.440 Abrufe am Tag von 5.000 erlaubten (29 %)");
  TScriptedTaskDialogs dialogs;
  bool openAfterFirstOk = false;
  QString storedWhileOpen;
  const bool confirmed = Execute(dialog, false, [&] {
    Find<QCheckBox>(dialog, "ChkWatchAgent")->setChecked(false);
    Find<QSpinBox>(dialog, "EdtWatchInterval")->setValue(5);
    // At 5 minutes there are 288 runs, and 288 × 15 = 4,320, which is 86.4 % shown as 87 %, so the
    // percentage is rounded up.
    EXPECT_EQ(budget->text(), "4.320 Abrufe am Tag von 5.000 erlaubten (87 %)");
    // The first OK is refused: the dialog stays open and nothing is written. At 6 minutes, 240 ×
    // 15 = 3,600 stays under the 4,000 limit, which is why the message names 6.
    Find<QAbstractButton>(dialog, "BtnOk")->click();
    openAfterFirstOk = dialog.isVisible();
    storedWhileOpen = IniText();
    // The request count is read through the callback at each OK. With 13 searches, 288 × 13 =
    // 3,744 fits, so the second OK at 5 minutes is taken.
    watched = 13;  // 3,744 calls
    Find<QAbstractButton>(dialog, "BtnOk")->click();
  });
  EXPECT_TRUE(openAfterFirstOk);
  EXPECT_FALSE(storedWhileOpen.contains("EdtWatchInterval"));
  EXPECT_TRUE(confirmed);
  // Only one message, because the second OK passes without a warning.
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Headline, "Zu viele Abrufe am Tag");
  EXPECT_EQ(dialogs.Messages()[0].Text,
            "Die beobachteten Suchen brauchen bei einem Abstand von 5 Minuten 4.320 Abrufe am Tag. eBay erlaubt "
            "einer Anwendung 5.000 Abrufe am Tag; Virelo nutzt davon höchstens 80 % (4.000).\n\n"
            "Wählen Sie einen Abstand von mindestens 6 Minuten.");
  TFrmInfo next("");
  next.LoadOptions();
  EXPECT_EQ(next.WatchOptions(), TWatchOptions({false, 5}));
}

// The settings file reads back 2,047 bytes of the list: OK refuses a longer one with a warning
// instead of dropping names (or cutting one in two), and takes it once it is shortened.
TEST_F(FrmInfoTest, AnExclusionListTooLongToStoreIsRefusedUntilItIsShortened) {
  TFrmInfo dialog("");
  dialog.LoadOptions();
  QStringList sellers;
  // seller1 to seller9 have 7 characters, seller10 to seller99 have 8 and seller100 to seller300
  // have 9. That gives 63 + 720 + 1,809 = 2,592, plus 299 commas.
  for (int i = 1; i <= 300; ++i) sellers << QStringLiteral("seller%1").arg(i);  // 2,891 bytes as comma text
  TScriptedTaskDialogs dialogs;
  bool openAfterFirstOk = false;
  QString storedWhileOpen;
  const bool confirmed = Execute(dialog, false, [&] {
    Find<QPlainTextEdit>(dialog, "EdtExcludeSellers")->setPlainText(sellers.join('\n'));
    Find<QAbstractButton>(dialog, "BtnOk")->click();
    openAfterFirstOk = dialog.isVisible();
    storedWhileOpen = IniText();
    // 200 names take 63 + 720 + 909 = 1,692 characters plus 199 commas, which is 1,891 and fits.
    Find<QPlainTextEdit>(dialog, "EdtExcludeSellers")->setPlainText(sellers.mid(0, 200).join('\n'));
    Find<QAbstractButton>(dialog, "BtnOk")->click();
  });
  EXPECT_TRUE(openAfterFirstOk);
  EXPECT_FALSE(storedWhileOpen.contains("seller1")) << "nothing stored while the list is too long";
  EXPECT_TRUE(confirmed);
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Kind, TTaskKind::Warning);
  EXPECT_EQ(dialogs.Messages()[0].Headline, "Die Ausschlussliste ist zu lang");
  // 9 names of 7 characters, 90 of 8 and 116 of 9 with their commas: 2,041 bytes; seller216 would not fit.
  EXPECT_EQ(dialogs.Messages()[0].Text,
            "Gespeichert werden höchstens 2.047 Zeichen: 215 von 300 Verkäufern passen, ab »seller216« würde die "
            "Liste abgeschnitten.\n\nBitte kürzen Sie die Liste.");
  TFrmInfo next("");
  next.LoadOptions();
  EXPECT_EQ(next.ExcludeSellerLines(), sellers.mid(0, 200));
}

// With no settings file, LoadOptions yields the defaults and the dialog opens on the Info page.
TEST_F(FrmInfoTest, DesignStateWithoutSettingsFile) {
  TFrmInfo dialog("");
  dialog.LoadOptions();
  EXPECT_TRUE(dialog.AutoCheckUpdates());
  EXPECT_EQ(dialog.TouchMode(), 0);
  EXPECT_EQ(dialog.RibbonMode(), 0);
  EXPECT_TRUE(dialog.ExcludeSellerLines().isEmpty());
  EXPECT_EQ(dialog.SearchApi(), TSearchApi::Browse);
  EXPECT_EQ(dialog.windowTitle(), "Info/Einstellungen");
  EXPECT_EQ(dialog.ProductName(), "Virelo");
  EXPECT_EQ(dialog.CurrentPage(), TFrmInfo::TPage::Info);
}

TEST_F(FrmInfoTest, ExclusionWarningOpensTheSearchPageOtherwiseTheLastOne) {
  TFrmInfo dialog("");
  TFrmInfo::TPage seen = TFrmInfo::TPage::Info;
  // Opening from the warning shows the search page. Switching to Allgemein and cancelling still
  // makes the next normal opening start on Allgemein.
  Execute(dialog, true, [&] {
    seen = dialog.CurrentPage();
    dialog.ShowPage(TFrmInfo::TPage::Allgemein);
    dialog.reject();
  });
  EXPECT_EQ(seen, TFrmInfo::TPage::Sucheinstellungen);
  Execute(dialog, false, [&] {
    seen = dialog.CurrentPage();
    dialog.reject();
  });
  EXPECT_EQ(seen, TFrmInfo::TPage::Allgemein) << "the page shown last";
}

TEST_F(FrmInfoTest, RefusedWriteIsReportedAndTheChoiceStaysForTheRun) {
  // The folder "fehlt" does not exist, so the write fails. Accepting still returns true and shows
  // one error, and the dialog keeps the entered "x".
  SetIniFileName(folder_.path() + "/fehlt/Virelo.ini");
  TFrmInfo dialog("");
  TScriptedTaskDialogs dialogs;
  const bool confirmed = Execute(dialog, false, [&] {
    Find<QPlainTextEdit>(dialog, "EdtExcludeSellers")->setPlainText("x");
    dialog.accept();
  });
  EXPECT_TRUE(confirmed);
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Headline, "In " + IniFileName() + " kann nicht geschrieben werden");
  EXPECT_EQ(dialog.ExcludeSellerLines(), QStringList({"x"}));
}

TEST_F(FrmInfoTest, InfoPageShowsVersionsAndFolders) {
  TFrmInfo dialog("4.53.1.13.0, 4.53.1279");
  EXPECT_EQ(Find<QLabel>(dialog, "LblVersion")->text(), "Version " + GetVersionInfo("ProductVersion"));
  EXPECT_EQ(Find<QLabel>(dialog, "LblEbayApiVersions")->text(), "4.53.1.13.0, 4.53.1279");
  const QString compiler = Find<QLabel>(dialog, "LblCompilerVersions")->text();
  EXPECT_TRUE(compiler.endsWith(", Qt " + QString::fromLatin1(qVersion()))) << compiler.toStdString();
  EXPECT_EQ(Find<TUrlLbl>(dialog, "LblPathInst")->toolTip(), ProgramFolder());
  // The data folder is the settings file's folder, with a trailing slash.
  EXPECT_EQ(Find<TUrlLbl>(dialog, "LblPathData")->toolTip(), folder_.path() + "/");
}

TEST_F(FrmInfoTest, LongDataFolderIsShortenedFromTheFront) {
  QString deep = folder_.path();
  // Four long folder names make the path too wide for the label.
  for (const char* name : {"ein sehr langer Ordnername", "noch ein Ordner mit Länge", "Anwendungsdaten", "Virelo"})
    deep += QString("/") + name;
  ASSERT_TRUE(QDir().mkpath(deep));
  SetIniFileName(deep + "/Virelo.ini");
  TFrmInfo dialog("");
  const TUrlLbl* link = Find<TUrlLbl>(dialog, "LblPathData");
  EXPECT_EQ(link->toolTip(), deep + "/") << "the hint holds the full path";
  const QString caption = link->text();
  EXPECT_TRUE(caption.startsWith("/.../")) << caption.toStdString();
  EXPECT_TRUE(caption.endsWith("/Virelo/")) << caption.toStdString();
  // mid(4) drops "/...", and what remains must end the full path, so only whole folders are cut
  // from the front.
  EXPECT_TRUE((deep + "/").endsWith(caption.mid(4))) << "whole folders are cut from the front";
  EXPECT_LE(link->fontMetrics().horizontalAdvance(caption), link->width());
}

// Grabs each page; with VIRELO_SCREENSHOTS set they are saved there as PNG files to look at.
TEST_F(FrmInfoTest, EveryPageRendersWithoutClippedTexts) {
  TFrmInfo dialog("4.53.1.13.0, 4.53.1279");
  dialog.LoadOptions();
  dialog.show();
  const QString shots = qEnvironmentVariable("VIRELO_SCREENSHOTS");
  const char* names[] = {"info", "allgemein", "sucheinstellungen"};
  // The cast pairs the numbers 0 to 2 with names[], so the first three TPage values have to be in
  // that order.
  for (int page = 0; page < 3; ++page) {
    dialog.ShowPage(static_cast<TFrmInfo::TPage>(page));
    // Processing events lets the layout settle before the grab and the measuring.
    QApplication::processEvents();
    const QPixmap shot = dialog.grab();
    EXPECT_FALSE(shot.isNull());
    if (!shots.isEmpty()) shot.save(shots + "/frm_info_" + names[page] + ".png");
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      // Hidden, empty and wrapping labels are skipped; each remaining text must fit the label's
      // contents rectangle.
      if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
          << label->objectName().toStdString() << ": " << label->text().toStdString();
    }
  }
  dialog.hide();
}

}  // namespace
