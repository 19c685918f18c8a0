// The main window's saved-search, category and assistant commands, against the sandbox.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "../../search/qstring_printer.h"
#include "assistant/ui/frm_search_assistant.h"
#include "categories/ui/frm_select_category.h"
#include "data/ui/frm_save_searches.h"
#include "data/watch_store.h"
#include "shell/ui/frm_info.h"
#include "shell/watch_options.h"
#include "gui_fixture.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/grid_view.h"

namespace {

// While a command waits for its dialog, `act` runs on the open dialog.
template <class Dialog>
void WhenOpens(std::function<void(Dialog&)> act) {
  // singleShot(0) only queues `act`, so it runs on a later turn of the event loop. The tests
  // register it before trigger(), so the queued call fires from inside the command's modal dialog,
  // and the test reads the outcome right after trigger().
  QTimer::singleShot(0, [act] {
    // activeModalWidget gives the modal dialog on top. qobject_cast yields null when none is open
    // or it has another class, and ASSERT_NE then fails the test by leaving this lambda.
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

// Finds the button by object name and clicks it as a user would, so the dialog's own click
// handling decides the result.
void Click(QWidget& dialog, const char* button) { dialog.findChild<QPushButton*>(button)->click(); }

// The search mask's combo boxes live in the top panel and are found there by object name.
QComboBox& Box(TFrmMain& w, const char* name) { return *w.PnlTop()->findChild<QComboBox*>(name); }

TEST(FeatureCommands, ASavedSearchLoadedWithLadenFillsTheMaskAndWithLadenUndSuchenRunsIt) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  // Fills the mask with kEverything, so the saved search holds text that matches listings.
  TypeEverything(w);
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnOK"); });
  w.Action("ActSaveSearch")->trigger();
  // Exactly one record shows that the save dialog's OK stored the mask once.
  ASSERT_EQ(w.DMDB().QrySearches.RecordCount(), 1);

  // Emptying the keyword box means only the load can bring kEverything back.
  Box(w, "CbxSearchText").setEditText(QString());
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnLoad"); });
  w.Action("ActLoadSearch")->trigger();
  EXPECT_EQ(Box(w, "CbxSearchText").currentText(), kEverything);
  EXPECT_TRUE(w.ControlsEnabled());
  // Zero results with controls enabled shows that "Laden" filled the mask without starting a
  // search.
  EXPECT_EQ(w.DMDB().QryResults.Count(), 0u);  // no search

  Box(w, "CbxSearchText").setEditText(QString());
  // In the load dialog it is BtnOK that loads the search and runs it.
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnOK"); });
  w.Action("ActLoadSearch")->trigger();
  EXPECT_EQ(Box(w, "CbxSearchText").currentText(), kEverything);
  // The search runs while the event loop turns; PumpEventsUntil returns false if the controls are
  // not enabled again within its limit.
  ASSERT_TRUE(PumpEventsUntil([&] { return w.ControlsEnabled(); }));
  // At least one result shows a search really ran.
  EXPECT_GT(w.DMDB().QryResults.Count(), 0u);
}

// "Beobachten" marks the saved search last saved or loaded, ticked while it is watched, and refuses
// one that would pass the daily call budget.
TEST(FeatureCommands, BeobachtenMarksTheSearchLastSavedOrLoadedWithinTheDailyCallBudget) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  QAction* watch = w.Action("ActWatchSearch");
  EXPECT_FALSE(watch->isEnabled());  // nothing loaded or saved yet
  // The store reads the window's own database, so it sees what the watch action wrote.
  TWatchStore store(w.DMDB().Database);
  // Builds the list of watched texts anew on each call, so every check reads the current state.
  auto watchedNames = [&] {
    QStringList names;
    for (const TWatchedSearch& s : store.WatchedSearches()) names << s.Txt;
    return names;
  };
  Box(w, "CbxSearchText").setEditText(QStringLiteral("kinderwagen"));
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnOK"); });
  w.Action("ActSaveSearch")->trigger();
  // Saving makes the new search the watch target, which enables the action.
  ASSERT_TRUE(watch->isEnabled());
  EXPECT_FALSE(watch->isChecked());
  // Each trigger flips the tick and writes the watched state to the store.
  watch->trigger();
  EXPECT_TRUE(watch->isChecked());
  EXPECT_EQ(watchedNames(), QStringList({"kinderwagen"}));
  EXPECT_EQ(w.FrmInfo()->CurrentWatchBudget().CallsPerDay, 96);  // the settings dialog counts it: 96 runs a day
  // The screenshot is taken only when the variable is set; no assertion depends on it.
  if (!qEnvironmentVariableIsEmpty("VIRELO_SHOT_DIR"))
    w.grab().save(qEnvironmentVariable("VIRELO_SHOT_DIR") + "/main-window-watch.png");
  watch->trigger();
  EXPECT_FALSE(watch->isChecked());
  EXPECT_TRUE(watchedNames().isEmpty());

  // Fifteen watched searches at 5 minutes need 4,320 calls a day.
  TkivIniFile ini(f.IniFile());
  // Turns watching on with a 5-minute interval for the budget check below.
  WriteWatchOptions(ini, {true, 5});
  // Each pass saves z0 to z13 and marks it watched straight in the store through WatchTargetId,
  // bypassing the action's budget check. That gives 14 × 288 = 4,032 calls a day.
  for (int i = 0; i < 14; ++i) {
    Box(w, "CbxSearchText").setEditText(QStringLiteral("z%1").arg(i));
    WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnOK"); });
    w.Action("ActSaveSearch")->trigger();
    store.SetWatched(w.WatchTargetId(), true);
  }
  // Loading "kinderwagen" again makes it the watch target.
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) {
    TGridView& view = *d.findChild<TGrid*>("Grd")->View;
    view.FocusSourceRow(0);  // "kinderwagen", saved first
    Click(d, "BtnLoad");
  });
  w.Action("ActLoadSearch")->trigger();
  ASSERT_EQ(Box(w, "CbxSearchText").currentText(), "kinderwagen");
  // Watching it would make 15 searches, 15 × 288 = 4,320 calls. At 6 minutes the same 15 need only
  // 15 × 240 = 3,600, which matches the message.
  watch->trigger();
  EXPECT_FALSE(watch->isChecked());
  EXPECT_FALSE(watchedNames().contains("kinderwagen"));
  // The fixture's scripted dialogs record every message, so exactly one was shown for the refusal.
  ASSERT_EQ(f.Dialogs.Messages().size(), 1);
  EXPECT_EQ(f.Dialogs.Messages()[0].Headline, "Zu viele Abrufe am Tag");
  EXPECT_TRUE(f.Dialogs.Messages()[0].Text.endsWith("Wählen Sie einen Abstand von mindestens 6 Minuten."));
}

// The three appended rows hold the path Sammeln, Münzen, Euro. The dialog's tree is walked through
// the first child at each level down to Euro.
TEST(FeatureCommands, ALevelThreeCategoryEntersTheCategoryBoxOnce) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  TCategoryTable& categories = w.DMDB().QryCategories;
  categories.Append({"1", "1", "Sammeln", "N", 1});
  categories.Append({"10", "1", "Münzen", "N", 2});
  categories.Append({"100", "10", "Euro", "Y", 3});
  const auto choose = [] {
    WhenOpens<TFrmSelectCategory>([](TFrmSelectCategory& d) {
      auto* tree = d.findChild<QTreeWidget*>("Tree");
      QTreeWidgetItem* top = tree->topLevelItem(0)->child(0);
      // Each level is expanded before its child is taken, the way a user reaches the third level.
      top->setExpanded(true);
      top->child(0)->setExpanded(true);
      tree->setCurrentItem(top->child(0)->child(0));
      Click(d, "BtnOK");
    });
  };
  // The count before any choice lets the end of the test prove that choosing Euro twice adds a
  // single entry.
  const int items = Box(w, "CbxCategory").count();
  choose();
  w.Action("ActSelectCategory")->trigger();
  EXPECT_EQ(Box(w, "CbxCategory").currentText(), ".../Euro");
  // The entry carries the category number as data, not only the shortened ".../Euro" text.
  EXPECT_EQ(Box(w, "CbxCategory").currentData().toInt(), 100);
  // Moving to the first entry means the second choice has to select Euro again rather than find it
  // already current.
  Box(w, "CbxCategory").setCurrentIndex(0);
  choose();
  w.Action("ActSelectCategory")->trigger();
  EXPECT_EQ(Box(w, "CbxCategory").currentText(), ".../Euro");
  // One more entry after two choices: the second choice reuses the entry the first one added.
  EXPECT_EQ(Box(w, "CbxCategory").count(), items + 1);
}

TEST(FeatureCommands, TheAssistantRewritesTheKeywordBox) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  // Commas separate words and the bracket groups excluded words. The assistant's OK turns them
  // into plain spaces and one minus per excluded word.
  Box(w, "CbxSearchText").setEditText(QStringLiteral("iphone, 13 -(defekt,bastler)"));
  WhenOpens<TFrmSearchAssistant>([](TFrmSearchAssistant& d) { Click(d, "BtnOK"); });
  w.Action("ActSearchAssistant")->trigger();
  EXPECT_EQ(Box(w, "CbxSearchText").currentText(), "iphone 13 -defekt -bastler");
}

}  // namespace
