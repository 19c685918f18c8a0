// The main window against the sandbox over HTTP: start-up state, a search by F7 and by Enter,
// cancel in the middle, the hint rule, the icon sets, key tips and the ribbon, and what survives
// a close and a new start.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QEnterEvent>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>

#include "gui_fixture.h"
#include "shell/kiv_ini_files.h"
#include "shell/ui/frm_info.h"
#include "sandbox_everything.h"

namespace {

QString Caption(const QWidget* button) { return static_cast<const QToolButton*>(button)->text(); }

// Checks the window as it opens, before any search: the fixed title, a size of 1005 x 614 with a
// minimum of 830 x 500, search enabled, cancel and copy disabled, a hidden progress bar and an
// empty status panel at its default width.
TEST(MainWindow, OpensIdleWithItsCaptionSizeAndStatusBar) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Virelo - Blitzschnelle Suche bei eBay"));
  EXPECT_EQ(w.size(), QSize(1005, 614));
  EXPECT_EQ(w.minimumSize(), QSize(830, 500));
  EXPECT_TRUE(w.ControlsEnabled());
  EXPECT_TRUE(w.Action("ActSearch")->isEnabled());
  EXPECT_FALSE(w.Action("ActCancel")->isEnabled());
  EXPECT_FALSE(w.Action("ActCopy")->isEnabled());
  EXPECT_FALSE(w.Progress()->isVisible());
  // The panel starts at kStatusTextWidth. The next test shows that it only grows for text wider
  // than that.
  EXPECT_EQ(w.StatusPanel()->width(), TFrmMain::kStatusTextWidth);
  EXPECT_EQ(w.StatusPanel()->text(), QString());
  EXPECT_NE(w.findChild<QWidget*>(QStringLiteral("PnlTop")), nullptr);
  EXPECT_NE(w.findChild<QWidget*>(QStringLiteral("LblUrl")), nullptr);
  // The database file must exist right after Open, before any search has run.
  EXPECT_TRUE(QFileInfo::exists(f.Folder.path() + QStringLiteral("/Virelo.db"))) << "the saved searches' database";
}

// A long status text widens the panel to at least its size hint, past the default width. A short
// one returns it to exactly kStatusTextWidth rather than keeping the wider size.
TEST(MainWindow, StatusPanelShowsALongStatusTextWholeAndNarrowsAgainForAShortOne) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  w.SetStatusText(QStringLiteral("1.234 Artikel gefunden (75 Tippfehler-Varianten in 11 Abfragen)"));
  // GE rather than EQ: the panel may be wider than its hint, but it must not cut the text.
  EXPECT_GE(w.StatusPanel()->width(), w.StatusPanel()->sizeHint().width());
  EXPECT_GT(w.StatusPanel()->width(), TFrmMain::kStatusTextWidth);
  w.SetStatusText(QStringLiteral("12 Artikel gefunden"));
  EXPECT_EQ(w.StatusPanel()->width(), TFrmMain::kStatusTextWidth);
}

// Each group's caption and its buttons' captions joined by '|' are collected, so one comparison
// checks both the order of the groups and the order of the buttons in each group.
TEST(MainWindow, RibbonGroupsHoldTheirButtonsInOrder) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  QStringList groups;
  QStringList buttons;
  for (const TRibbonGroup* group : w.Ribbon()->Groups()) {
    groups << group->Caption();
    QStringList captions;
    for (const TRibbonButton* button : group->Buttons()) captions << Caption(button);
    buttons << captions.join(QLatin1Char('|'));
  }
  EXPECT_EQ(groups, QStringList({"Suche", "Artikel", "Verkäufer", "Ergebnisliste", "Hilfe/Informationen"}));
  EXPECT_EQ(buttons, QStringList({"Suchen|Laden|Speichern|Beobachten|Maske leeren|Abbrechen|Neue Angebote",
                                  "Aufrufen|Gebotsübersicht|Artikel mailen|Kopieren",
                                  "Bewertungsprofil|Angebote|Shop",
                                  "Feldauswahl|Filterleiste|Gruppierung|Bilder|Zeilenhöhe|Exportieren",
                                  "Hilfe|Einstellungen|Updateprüfung|Handbuch|Homepage"}));
  // By the list above this is "Suchen", which is a large button at least 82 pixels wide.
  const TRibbonButton* search = w.Ribbon()->Groups().first()->Buttons().first();
  EXPECT_GE(search->width(), 82);
  EXPECT_EQ(search->ButtonSize(), TRibbonButtonSize::Large);
}

TEST(MainWindow, SearchByF7FillsTheTableAndSaysHowManyWereFound) {
  TWindowFixture f(450);
  TFrmMain& w = f.Open();
  TypeEverything(w);
  // An ASSERT, because every check below needs a search that has finished.
  ASSERT_TRUE(f.SearchByF7());
  const qint64 rows = static_cast<qint64>(w.DMDB().QryResults.Count());
  EXPECT_GT(rows, 300);
  // The count is formatted with QLocale().toString, so the expected text follows the test
  // machine's locale, with group separators wherever that locale uses them.
  EXPECT_EQ(w.StatusBarText(), QStringLiteral("%1 Artikel gefunden").arg(QLocale().toString(rows)));
  // With no hint showing, the panel mirrors StatusBarText.
  EXPECT_EQ(w.StatusPanel()->text(), w.StatusBarText());
  EXPECT_FALSE(w.Progress()->isVisible());
  EXPECT_TRUE(w.Action("ActSearch")->isEnabled());
  EXPECT_FALSE(w.Action("ActCancel")->isEnabled());
}

// Return in the combo box's line edit starts a search, which disables the controls at once. The
// test then waits for them to come back before it checks the rows and the history.
TEST(MainWindow, EnterInTheSearchTextStartsTheSearch) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  TypeEverything(w);
  auto* box = w.findChild<QComboBox*>(QStringLiteral("CbxSearchText"));
  ASSERT_NE(box, nullptr);
  box->setFocus();
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_FALSE(w.ControlsEnabled()) << "the search has started";
  // The search runs while events are pumped, so the loop waits until the controls are enabled
  // again. The ASSERT stops the test if that never happens.
  ASSERT_TRUE(PumpEventsUntil([&] { return w.ControlsEnabled(); }));
  EXPECT_GT(w.DMDB().QryResults.Count(), 0u);
  // The typed text heads the history list now, above the clearing entry.
  EXPECT_EQ(box->itemText(0), kEverything);
  EXPECT_EQ(box->itemText(box->count() - 1), QStringLiteral("[Einträge löschen]"));
}

// While the popup list is open, Return only takes the highlighted history entry and closes the
// list. A search starts only with a second Return in the line edit.
TEST(MainWindow, EnterWhileTheHistoryListIsOpenOnlyClosesIt) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  // Starts from the current mask, so the history entry differs from it only in its search text.
  TSearchMask earlier = w.PnlTop()->ReadMask();
  earlier.SearchText = kEverything;
  w.PnlTop()->UpdateHistory(earlier);
  auto* box = w.findChild<QComboBox*>(QStringLiteral("CbxSearchText"));
  box->setFocus();
  box->showPopup();
  ASSERT_TRUE(box->view()->isVisible());
  // Index 0 is the entry just added, since new texts go to the top of the list.
  box->view()->setCurrentIndex(box->model()->index(0, 0));
  QTest::keyClick(box->view(), Qt::Key_Return);
  EXPECT_FALSE(box->view()->isVisible());
  EXPECT_EQ(box->currentText(), kEverything);
  EXPECT_TRUE(w.ControlsEnabled()) << "no search started";
  // The previous test shows that this text finds rows, so zero rows means the first Return ran no
  // search at all, rather than one that ended quickly.
  EXPECT_EQ(w.DMDB().QryResults.Count(), 0u);
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_FALSE(w.ControlsEnabled()) << "the second Enter searches";
  // Waits for the second search to end, so the test leaves no search running.
  ASSERT_TRUE(PumpEventsUntil([&] { return w.ControlsEnabled(); }));
}

// The test checks what is locked while a search runs. It then cancels once at least 100 rows are
// in and expects those rows kept and counted, with a note in the status text.
TEST(MainWindow, BusyWhileSearchingAndCancelKeepsTheRowsRead) {
  TWindowFixture f(900);
  TFrmMain& w = f.Open();
  TypeEverything(w);
  QTest::keyClick(&w, Qt::Key_F7);
  ASSERT_FALSE(w.ControlsEnabled());
  EXPECT_TRUE(w.Progress()->isVisible());
  EXPECT_FALSE(w.Action("ActSearch")->isEnabled());
  EXPECT_TRUE(w.Action("ActCancel")->isEnabled());
  for (const char* name : {"ActLoadSearch", "ActResetOptions", "ActHelpInfo", "ActFilterRow", "ActSwitchRowHeight"})
    EXPECT_FALSE(w.Action(QString::fromUtf8(name))->isEnabled()) << name;
  EXPECT_FALSE(w.BarSubItemExport()->isEnabled());
  // The mask counts as locked if either the panel or the keyword box is disabled.
  EXPECT_FALSE(w.PnlTop()->isEnabled() && w.findChild<QWidget*>(QStringLiteral("CbxSearchText"))->isEnabled());
  // Waits for 100 rows or for the end of the search, whichever comes first. The next line tells
  // the two apart.
  ASSERT_TRUE(PumpEventsUntil([&] { return w.DMDB().QryResults.Count() >= 100 || w.ControlsEnabled(); }));
  ASSERT_FALSE(w.ControlsEnabled()) << "the search ended before it could be cancelled";
  // The cancel takes effect within trigger: the controls are checked right after it, with no
  // events pumped in between.
  w.Action("ActCancel")->trigger();
  EXPECT_TRUE(w.ControlsEnabled());
  const qint64 rows = static_cast<qint64>(w.DMDB().QryResults.Count());
  EXPECT_GE(rows, 100);
  // With 120 rows read, for example, the expected text is "120 Artikel gefunden (Suche
  // abgebrochen)", with the number in the locale's format.
  EXPECT_EQ(w.StatusBarText(), QStringLiteral("%1 Artikel gefunden (Suche abgebrochen)").arg(QLocale().toString(rows)));
  EXPECT_FALSE(w.Progress()->isVisible());
  EXPECT_TRUE(w.Action("ActResetOptions")->isEnabled());
  EXPECT_TRUE(w.BarSubItemExport()->isEnabled());
}

// A hovered button's hint takes over the panel. A status text set in the meantime is stored, not
// shown, and Leave brings back the latest one, 8 rather than 7.
TEST(MainWindow, AHoveredButtonsHintReplacesTheStatusTextUntilTheMouseLeaves) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  w.SetStatusText(QStringLiteral("7 Artikel gefunden"));
  QWidget* button = w.Ribbon()->Groups().first()->Buttons().first();
  // Enter and Leave are sent straight to the button, so no real mouse position is needed.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(button, &enter);
  EXPECT_EQ(w.StatusPanel()->text(), QStringLiteral("Suche bei eBay durchführen"));
  // A status text set while the hint shows is kept for later.
  w.SetStatusText(QStringLiteral("8 Artikel gefunden"));
  EXPECT_EQ(w.StatusPanel()->text(), QStringLiteral("Suche bei eBay durchführen"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_EQ(w.StatusPanel()->text(), QStringLiteral("8 Artikel gefunden"));
}

// SetImageLists takes a dpi: 96 gives small and large sizes of 16 and 32, and 144 gives 24 and 48,
// which is 1.5 times as much. The large button "Suchen" gets the large size and "Laden" gets the
// small one.
TEST(MainWindow, SetImageListsAt144DpiUsesTheLargerIcons) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  w.SetImageLists(96);
  EXPECT_EQ(w.CurrentIconSizes(), (TIconSizes{16, 32}));
  const TRibbonButton* search = w.Ribbon()->Groups().first()->Buttons().first();
  const TRibbonButton* load = w.Ribbon()->Groups().first()->Buttons().at(1);
  EXPECT_EQ(search->iconSize(), QSize(32, 32));
  EXPECT_EQ(load->iconSize(), QSize(16, 16));
  w.SetImageLists(144);
  EXPECT_EQ(w.CurrentIconSizes(), (TIconSizes{24, 48}));
  EXPECT_EQ(search->iconSize(), QSize(48, 48));
  EXPECT_EQ(load->iconSize(), QSize(24, 24));
}

// On a screen that Qt scales by 1.5 (144 dpi) the 24- and 48-pixel icons fill 24 and 48 screen
// pixels. The test runs itself once more with that scale when the screen here is unscaled.
TEST(MainWindow, RibbonIconsOnAScaledScreenFillTheirOwnPixelSize) {
  // On an unscaled screen the test starts this same program again with QT_SCALE_FACTOR=1.5 and a
  // filter naming only this test. In the child the ratio is no longer 1.0, so the child runs the
  // checks further down.
  if (qApp->devicePixelRatio() == 1.0) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    child.setProcessEnvironment(environment);
    // The channels are merged so that a failure message shows everything the child wrote, in one
    // text.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MainWindow.RibbonIconsOnAScaledScreenFillTheirOwnPixelSize")});
    // Allows the child up to 180000 ms, three minutes, to start the application, open the window
    // and finish.
    ASSERT_TRUE(child.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matched no test would also exit with 0. This summary line proves that exactly
    // this one test ran and passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return;
  }
  TWindowFixture f;
  TFrmMain& w = f.Open();
  // Passing 0 must yield the 144-dpi sizes here, where the screen is scaled by 1.5.
  w.SetImageLists(0);
  ASSERT_EQ(w.CurrentIconSizes(), (TIconSizes{24, 48})) << "a 144 dpi screen";
  const double ratio = w.windowHandle()->devicePixelRatio();
  const TRibbonButton* search = w.Ribbon()->Groups().first()->Buttons().first();
  const TRibbonButton* load = w.Ribbon()->Groups().first()->Buttons().at(1);
  // The button's icon size is logical. To fill 48 screen pixels at a ratio of 1.5 it must be 32,
  // since 32 x 1.5 rounds to 48, and likewise 16 x 1.5 gives 24.
  EXPECT_EQ(qRound(search->iconSize().width() * ratio), 48);
  EXPECT_EQ(qRound(load->iconSize().width() * ratio), 24);
}

// Alt alone shows level 1 with the single tip "R". R goes to level 2 with the buttons' tips, and L
// runs ActResetOptions and closes the tips. The spy counts exactly one trigger.
TEST(MainWindow, AltShowsKeyTipsAndATipRunsItsButton) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  QSignalSpy reset(w.Action("ActResetOptions"), &QAction::triggered);
  QTest::keyPress(&w, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(&w, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(w.Ribbon()->KeyTipLevel(), 1);
  EXPECT_EQ(w.Ribbon()->VisibleKeyTips(), QStringList{"R"});
  QTest::keyClick(&w, Qt::Key_R);
  EXPECT_EQ(w.Ribbon()->KeyTipLevel(), 2);
  // Only presence is checked, so further tips at level 2 do not fail the test.
  for (const char* tip : {"S", "L", "X", "A", "M", "C", "E", "W", "F", "G"})
    EXPECT_TRUE(w.Ribbon()->VisibleKeyTips().contains(QString::fromUtf8(tip))) << tip;
  QTest::keyClick(&w, Qt::Key_L);
  EXPECT_EQ(w.Ribbon()->KeyTipLevel(), 0);
  EXPECT_TRUE(w.Ribbon()->VisibleKeyTips().isEmpty());
  EXPECT_EQ(reset.count(), 1);
}

// Each Escape steps up one level, from 2 to 1 and then from 1 to 0.
TEST(MainWindow, EscapeStepsBackOutOfTheKeyTips) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  QTest::keyPress(&w, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(&w, Qt::Key_Alt, Qt::NoModifier);
  QTest::keyClick(&w, Qt::Key_R);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(w.Ribbon()->KeyTipLevel(), 1);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(w.Ribbon()->KeyTipLevel(), 0);
}

// RibbonMode 1 makes the buttons icon-only and moves the caption into the tooltip. TouchMode 1
// keeps the text under the icons but makes the ribbon taller. Both changes reach the ribbon
// through SetOptions followed by ApplyDisplayOptions.
TEST(MainWindow, TabletStyleShowsIconsOnlyAndTouchModeWidensTheSpacing) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  TRibbonButton* search = w.Ribbon()->Groups().first()->Buttons().first();
  EXPECT_EQ(search->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  // Recorded in the standard mode, for the comparison at the end.
  const int standardHeight = w.Ribbon()->sizeHint().height();
  TInfoOptions options = w.FrmInfo()->Options();
  options.RibbonMode = 1;
  w.FrmInfo()->SetOptions(options);
  w.ApplyDisplayOptions();
  EXPECT_EQ(search->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_TRUE(search->toolTip().startsWith(QStringLiteral("Suchen")));
  // RibbonMode is set back to 0 so that the second half sees touch mode on its own.
  options.RibbonMode = 0;
  options.TouchMode = 1;
  w.FrmInfo()->SetOptions(options);
  w.ApplyDisplayOptions();
  EXPECT_EQ(search->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_TRUE(w.Ribbon()->TouchMode());
  EXPECT_GT(w.Ribbon()->sizeHint().height(), standardHeight);
}

// "Touch" in the settings dialog makes the mask's fields taller at once and at the next start.
TEST(MainWindow, TouchModeFromTheSettingsReachesTheSearchMask) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  QWidget* price = w.findChild<QWidget*>(QStringLiteral("EdtPriceMin"));
  const int desktopMask = w.PnlTop()->height();
  // In desktop mode the price field is lower than 32 pixels, which is the threshold checked after
  // the switch.
  EXPECT_LT(price->height(), 32);
  // The settings dialog is modal, so trigger below blocks in its event loop. The zero-delay timer
  // runs inside that loop, finds the dialog as the active modal widget, picks touch mode and
  // presses OK.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr) << "the settings dialog";
    dialog->findChild<QRadioButton*>(QStringLiteral("RadTouchMode1"))->click();
    dialog->findChild<QAbstractButton*>(QStringLiteral("BtnOk"))->click();
  });
  w.Action("ActHelpInfo")->trigger();
  // Processes pending events before the heights are read.
  QApplication::processEvents();
  EXPECT_GE(price->height(), 32);
  EXPECT_GT(w.PnlTop()->height(), desktopMask);
  TFrmMain& again = f.Reopen();
  // The reopened window reads the setting back, so its field is tall from the start.
  EXPECT_GE(again.findChild<QWidget*>(QStringLiteral("EdtPriceMin"))->height(), 32);
}

// Typing right after the start, or after "Maske leeren", goes into "Suchbegriff(e)".
TEST(MainWindow, TheKeywordBoxHasTheFocusAtStartAndAfterMaskeLeeren) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  auto* box = w.findChild<QComboBox*>(QStringLiteral("CbxSearchText"));
  // Keys go to whatever has the focus, so the place where the text lands shows that the focus is
  // in the keyword box.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lampe"));
  EXPECT_EQ(box->currentText(), QStringLiteral("lampe"));
  // Moves the focus away first, so that the reset must bring it back.
  w.findChild<QWidget*>(QStringLiteral("EdtPriceMin"))->setFocus();
  // Index 4 in the first group is "Maske leeren". The ASSERT guards that order before the click.
  TRibbonButton* reset = w.Ribbon()->Groups().first()->Buttons().at(4);
  ASSERT_EQ(reset->Action(), w.Action("ActResetOptions"));
  QTest::mouseClick(reset, Qt::LeftButton);
  EXPECT_EQ(box->currentText(), QString());
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("tisch"));
  EXPECT_EQ(box->currentText(), QStringLiteral("tisch"));
}

// A double-click on the first tab hides the groups. The state comes back after a restart and is
// stored in the ini under Ribbon_ShowTabGroups.
TEST(MainWindow, DoubleClickOnTheTabCollapsesTheGroupsAndTheNextStartKeepsIt) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  QTabBar* tabs = w.Ribbon()->Tabs();
  QTest::mouseDClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
  EXPECT_FALSE(w.Ribbon()->ShowTabGroups());
  TFrmMain& again = f.Reopen();
  EXPECT_FALSE(again.Ribbon()->ShowTabGroups());
  // The default of true makes this check fail if the key is missing, and not only if it is true.
  EXPECT_FALSE(TkivIniFile(f.IniFile()).ReadBool("FrmMain", "Ribbon_ShowTabGroups", true));
}

// Both toggles start unchecked, so one trigger each turns them on. ActDownloadPictures is never
// triggered and must stay off after the restart.
TEST(MainWindow, TogglesAndTheLastUpdateCheckSurviveARestart) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  w.Action("ActFilterRow")->trigger();
  w.Action("ActSwitchRowHeight")->trigger();
  EXPECT_TRUE(w.Action("ActFilterRow")->isChecked());
  TFrmMain& again = f.Reopen();
  EXPECT_TRUE(again.Action("ActFilterRow")->isChecked());
  EXPECT_TRUE(again.Action("ActSwitchRowHeight")->isChecked());
  EXPECT_FALSE(again.Action("ActDownloadPictures")->isChecked());
  TkivIniFile ini(f.IniFile());
  EXPECT_TRUE(ini.ValueExists("FrmMain", "DatLastUpdateCheck")) << "the first start's time is written at close";
  EXPECT_FALSE(ini.ValueExists("FrmMain", "CategoryUpdateTime")) << "written only after a refresh";
}

// The header menu of grid column 1 has a "Filterleiste" entry. Triggering it shows the grid's
// filter row and checks the ribbon action, it works both ways, and each state survives a restart.
TEST(MainWindow, TheHeaderMenusFilterRowMovesTheRibbonToggleAndSurvivesARestart) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  ASSERT_FALSE(w.Action("ActFilterRow")->isChecked());
  const auto clickFilterRow = [](TResultGrid* grid) {
    // The unique_ptr owns the menu, so it is deleted when the lambda returns. The lambda returns
    // false if no entry has that text, and the callers' ASSERT turns that into a failure.
    std::unique_ptr<QMenu> menu(grid->HeaderMenu(1, nullptr));
    for (QAction* entry : menu->actions()) {
      if (entry->text() != QStringLiteral("Filterleiste")) continue;
      entry->trigger();
      return true;
    }
    return false;
  };
  ASSERT_TRUE(clickFilterRow(w.Grd()));
  EXPECT_TRUE(w.Grd()->FilterRowVisible());
  EXPECT_TRUE(w.Action("ActFilterRow")->isChecked());
  TFrmMain& again = f.Reopen();
  EXPECT_TRUE(again.Grd()->FilterRowVisible());
  EXPECT_TRUE(again.Action("ActFilterRow")->isChecked());
  // The second click turns the filter row off, and the third window must show both the row and the
  // action off.
  ASSERT_TRUE(clickFilterRow(again.Grd()));
  EXPECT_FALSE(again.Action("ActFilterRow")->isChecked());
  TFrmMain& third = f.Reopen();
  EXPECT_FALSE(third.Grd()->FilterRowVisible());
  EXPECT_FALSE(third.Action("ActFilterRow")->isChecked());
}

}  // namespace

namespace {

// Two categories of the same name picked in the category dialog: each search uses the one chosen,
// and only the keywords and the seller come back trimmed.
TEST(MainWindowSearch, SearchingKeepsTheChosenOfTwoSameNamedCategories) {
  TWindowFixture f;
  f.ChooseFinding();  // the Finding request shows the category sent
  TFrmMain& w = f.Open();
  TypeSearchText(w, QStringLiteral("  lampe  "));
  // As the category dialog adds its picks.
  auto* box = w.findChild<QComboBox*>(QStringLiteral("CbxCategory"));
  // Both entries have the same text and differ only in their item data, 111 and 222. Picking the
  // last one must send 222.
  box->addItem(QStringLiteral(".../Zubehör"), 111);
  box->addItem(QStringLiteral(".../Zubehör"), 222);
  box->setCurrentIndex(box->count() - 1);
  // Two searches, so that a selection changed by the first search would show in the second.
  for (int search = 1; search <= 2; ++search) {
    TScriptedTaskDialogs dialogs({false});  // nothing found: no retry without the restrictions
    ASSERT_TRUE(f.SearchByF7());
    EXPECT_EQ(box->currentIndex(), box->count() - 1) << "search " << search;
    EXPECT_NE(f.Service->LastFindingRequest().find("<categoryId>222</categoryId>"), std::string::npos)
        << "search " << search;
  }
  EXPECT_EQ(w.PnlTop()->ReadMask().SearchText, QStringLiteral("lampe"));
}

// A nonsense text with Tippfehler on finds nothing. The scripted yes answers the retry question,
// so two messages follow: the question and the final nothing-found notice. Afterwards Tippfehler
// is off and the status counts 0.
TEST(MainWindowSearch, NothingFoundWithTyposAsksAndRetriesWithoutThem) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  TSearchMask mask = w.PnlTop()->ReadMask();
  mask.SearchText = QStringLiteral("qqqxxzzyyvv");
  mask.Tippfehler = true;
  w.PnlTop()->WriteMask(mask);
  TScriptedTaskDialogs dialogs({true});
  ASSERT_TRUE(f.SearchByF7());
  ASSERT_EQ(dialogs.Messages().size(), 2);
  EXPECT_EQ(dialogs.Messages().at(0).Headline, QStringLiteral("Keine Artikel gefunden"));
  EXPECT_EQ(dialogs.Messages().at(0).Text, QStringLiteral("Möchten Sie die Suche ohne Tippfehler wiederholen?"));
  EXPECT_EQ(dialogs.Messages().at(1).Headline, QStringLiteral("Es wurden keine Artikel gefunden."));
  EXPECT_FALSE(w.PnlTop()->ReadMask().Tippfehler);
  EXPECT_EQ(w.StatusBarText(), QStringLiteral("0 Artikel gefunden"));
  EXPECT_TRUE(w.ControlsEnabled());
  // Zero means the one scripted answer was used up by the question.
  EXPECT_EQ(dialogs.UnansweredQuestions(), 0);
}

TEST(MainWindowSearch, AnEbayErrorInTheMiddleShowsItsMessageAndKeepsTheRowsRead) {
  TWindowFixture f(900);
  TFrmMain& w = f.Open();
  TypeEverything(w);
  // The fifth of nine pages fails, named before the search: a fault set while it runs races the
  // pages already asked for side by side, which a busy machine may all have answered by then.
  sandbox::FaultSettings faults;
  faults.Ack = {sandbox::AckFault::Kind::Failure, 18, 5};
  f.Service->SetFaults(faults);
  TScriptedTaskDialogs dialogs;
  ASSERT_TRUE(f.SearchByF7());
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages().at(0).Headline, QStringLiteral("eBay-API-Fehler"));
  // The rows of the pages read before the failure stay, at least 100 of them. Fewer than 850 shows
  // that not all pages came in.
  EXPECT_GE(w.DMDB().QryResults.Count(), 100u);
  EXPECT_LT(w.DMDB().QryResults.Count(), 850u);
  // After an API error the status text is left empty rather than showing a count.
  EXPECT_EQ(w.StatusBarText(), QString());
  EXPECT_FALSE(w.Progress()->isVisible());
  EXPECT_TRUE(w.Action("ActSearch")->isEnabled());
}

// The ini path points into a folder that does not exist. Closing must show exactly one error
// naming that path, yet close still returns true and the window is hidden.
TEST(MainWindowSettings, AWriteFailureAtCloseIsShownOnceAndTheWindowStillCloses) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  const QString unwritable = f.Folder.path() + QStringLiteral("/fehlt/Virelo.ini");
  SetIniFileName(unwritable);
  TScriptedTaskDialogs dialogs;
  EXPECT_TRUE(w.close());
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages().at(0).Kind, TTaskKind::Error);
  EXPECT_EQ(dialogs.Messages().at(0).Headline, QStringLiteral("In %1 kann nicht geschrieben werden").arg(unwritable));
  EXPECT_FALSE(w.isVisible());
}

}  // namespace

namespace {

TEST(MainWindowSettings, PlacementAndTheGridAfterASearchSurviveARestart) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  w.resize(900, 560);
  w.Action("ActGroupPanel")->trigger();
  EXPECT_TRUE(w.Action("ActGroupPanel")->isChecked());
  TFrmMain& again = f.Reopen();
  // The offscreen screen is narrower than the window's minimum width, so the width is pulled back
  // onto the desktop; the height comes back as stored.
  EXPECT_EQ(again.height(), 560);
  // After the restart the action's check mark must match the grid's group panel.
  EXPECT_EQ(again.Action("ActGroupPanel")->isChecked(), again.Grd()->GroupPanelVisible());
  TypeEverything(again);
  // A search in the reopened window must attach the grid, and its model must hold as many rows as
  // QryResults.
  ASSERT_TRUE(f.SearchByF7());
  EXPECT_TRUE(again.Grd()->IsAttached());
  EXPECT_EQ(again.Grd()->Results()->rowCount(), static_cast<int>(again.DMDB().QryResults.Count()));
}

// The window is resized to 900 x 560, reopened, maximised and closed. WindowState is written as 2
// while Width and Height keep 900 and 560 instead of the maximised size.
TEST(MainWindowSettings, ClosingMaximisedKeepsTheNormalBounds) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  w.resize(900, 560);
  f.Reopen().showMaximized();
  // Processes the events from showMaximized before the close stores the placement.
  QCoreApplication::processEvents();
  f.Close();
  TkivIniFile ini(f.IniFile());
  EXPECT_EQ(ini.ReadInteger("FrmMain", "WindowState", 0), 2);
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Width", 0), 900);
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Height", 0), 560);
}

}  // namespace
