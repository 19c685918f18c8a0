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
#include "gui_fixture.h"

namespace {

// While a command waits for its dialog, `act` runs on the open dialog.
template <class Dialog>
void WhenOpens(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

void Click(QWidget& dialog, const char* button) { dialog.findChild<QPushButton*>(button)->click(); }

QComboBox& Box(TFrmMain& w, const char* name) { return *w.PnlTop()->findChild<QComboBox*>(name); }

TEST(FeatureCommands, ASavedSearchLoadedWithLadenFillsTheMaskAndWithLadenUndSuchenRunsIt) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  TypeEverything(w);
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnOK"); });
  w.Action("ActSaveSearch")->trigger();
  ASSERT_EQ(w.DMDB().QrySearches.RecordCount(), 1);

  Box(w, "CbxSearchText").setEditText(QString());
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnLoad"); });
  w.Action("ActLoadSearch")->trigger();
  EXPECT_EQ(Box(w, "CbxSearchText").currentText(), kEverything);
  EXPECT_TRUE(w.ControlsEnabled());
  EXPECT_EQ(w.DMDB().QryResults.Count(), 0u);  // no search

  Box(w, "CbxSearchText").setEditText(QString());
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { Click(d, "BtnOK"); });
  w.Action("ActLoadSearch")->trigger();
  EXPECT_EQ(Box(w, "CbxSearchText").currentText(), kEverything);
  ASSERT_TRUE(PumpEventsUntil([&] { return w.ControlsEnabled(); }));
  EXPECT_GT(w.DMDB().QryResults.Count(), 0u);
}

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
      top->setExpanded(true);
      top->child(0)->setExpanded(true);
      tree->setCurrentItem(top->child(0)->child(0));
      Click(d, "BtnOK");
    });
  };
  const int items = Box(w, "CbxCategory").count();
  choose();
  w.Action("ActSelectCategory")->trigger();
  EXPECT_EQ(Box(w, "CbxCategory").currentText(), ".../Euro");
  EXPECT_EQ(Box(w, "CbxCategory").currentData().toInt(), 100);
  Box(w, "CbxCategory").setCurrentIndex(0);
  choose();
  w.Action("ActSelectCategory")->trigger();
  EXPECT_EQ(Box(w, "CbxCategory").currentText(), ".../Euro");
  EXPECT_EQ(Box(w, "CbxCategory").count(), items + 1);
}

TEST(FeatureCommands, TheAssistantRewritesTheKeywordBox) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  Box(w, "CbxSearchText").setEditText(QStringLiteral("iphone, 13 -(defekt,bastler)"));
  WhenOpens<TFrmSearchAssistant>([](TFrmSearchAssistant& d) { Click(d, "BtnOK"); });
  w.Action("ActSearchAssistant")->trigger();
  EXPECT_EQ(Box(w, "CbxSearchText").currentText(), "iphone 13 -defekt -bastler");
}

}  // namespace
