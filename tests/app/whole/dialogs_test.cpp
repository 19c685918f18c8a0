// The dialogs of the main window in use: a saved search across a restart, a level-3 category from
// the refreshed category tree, the keyword assistant, and the settings dialog's exclusion list.
// Each ends in a search whose request the sandbox received.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "assistant/ui/frm_search_assistant.h"
#include "categories/ui/frm_select_category.h"
#include "data/ui/frm_save_searches.h"
#include "shell/ui/frm_info.h"
#include "whole_program.h"

namespace {

using namespace whole;

// Tests call ChooseFinding first so that the sandbox keeps the request in Finding's XML form. Each
// check then looks for elements such as keywords, categoryId or an item filter by plain substring
// search in this string.
QString SentRequest(const TWindowFixture& f) { return QString::fromStdString(f.Service->LastFindingRequest()); }

// The click gives the edit the keyboard focus before the keys are typed; without it the keys would
// go to whichever widget had focus.
void TypeInto(QLineEdit& edit, const QString& text) {
  QTest::mouseClick(&edit, Qt::LeftButton);
  QTest::keyClicks(&edit, text);
}

TEST(WholeDialogs, ASavedSearchSurvivesARestartAndRunsFromTheLoadDialog) {
  TWindowFixture f;
  f.ChooseFinding();  // reads the Finding request the sandbox received
  TFrmMain& w = f.Open();
  KeyInEverything(w);
  TypeInto(Named<QLineEdit>(w, "EdtPriceMin"), QStringLiteral("5"));
  // The handler is armed before ClickRibbon opens the dialog, because the dialog runs modally and
  // the test cannot reach it afterwards; pressing OK saves under the dialog's proposed name.
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { ClickButton(d, "BtnOK"); });
  ClickRibbon(w, "ActSaveSearch");
  ASSERT_EQ(w.DMDB().QrySearches.RecordCount(), 1);

  // Reopen builds a new main window on the same database, as after a restart. The record count
  // shows the search was stored and not only held by the old window.
  TFrmMain& again = f.Reopen();
  ASSERT_EQ(again.DMDB().QrySearches.RecordCount(), 1) << "the saved search is in the database";
  // Resetting and emptying the search text first means the keywords and minimum price asserted
  // below can only have come from the loaded record.
  ClickRibbon(again, "ActResetOptions");
  ASSERT_EQ(Named<QLineEdit>(again, "EdtPriceMin").text(), QString());
  Named<QComboBox>(again, "CbxSearchText").setEditText(QString());
  WhenOpens<TFrmSaveSearches>([](TFrmSaveSearches& d) { ClickButton(d, "BtnOK"); });
  ClickRibbon(again, "ActLoadSearch");
  EXPECT_EQ(Named<QComboBox>(again, "CbxSearchText").currentText(), kEverything);
  EXPECT_EQ(Named<QLineEdit>(again, "EdtPriceMin").text(), QStringLiteral("5"));
  // Loading also starts a search, so the test waits until the window enables its controls again
  // before it reads results and the sent request.
  ASSERT_TRUE(PumpEventsUntil([&] { return again.ControlsEnabled(); }));
  EXPECT_GT(again.DMDB().QryResults.Count(), 0u);
  const QString request = SentRequest(f);
  EXPECT_TRUE(request.contains(QStringLiteral("<keywords>") + kEverything + QStringLiteral("</keywords>")));
  EXPECT_TRUE(request.contains(QStringLiteral("<name>MinPrice</name>"))) << request.toStdString();
}

// The first node below `parent` that has children of its own (after expanding it), or nullptr.
QTreeWidgetItem* ExpandFirstWithChildren(QTreeWidgetItem* parent) {
  // Walks the direct children in order, so the result is the first qualifying node, which depends
  // on the tree's order.
  for (int i = 0; i < parent->childCount(); ++i) {
    QTreeWidgetItem* node = parent->child(i);
    if (node->childCount() == 0) continue;
    // Expanding may fill in children that were not there before, so the first child is checked
    // only afterwards.
    node->setExpanded(true);
    // A node whose first child still has an empty text after expanding is passed over; only a node
    // with a named child is returned.
    if (node->childCount() > 0 && !node->child(0)->text(0).isEmpty()) return node;
  }
  return nullptr;
}

TEST(WholeDialogs, ALevelThreeCategoryChosenAfterARefreshGoesIntoTheMaskAndTheRequest) {
  TWindowFixture f;
  f.ChooseFinding();  // reads the Finding request the sandbox received
  TFrmMain& w = f.Open();
  ASSERT_EQ(Named<QComboBox>(w, "CbxCategory").count(), 1) << "no category cache yet";
  // The single scripted answer true confirms the refresh question; the messages shown are recorded
  // for the check further down.
  TScriptedTaskDialogs dialogs({true});  // "Aktualisierung starten?"
  QString chosen;
  WhenOpens<TFrmSelectCategory>([&chosen](TFrmSelectCategory& d) {
    ClickButton(d, "BtnRefreshCategories");
    // The tree is read only after the refresh has finished, since the levels below the top are not
    // there before.
    ASSERT_TRUE(PumpEventsUntil([&d] { return !d.IsRefreshing(); }));
    auto& tree = Named<QTreeWidget>(d, "Tree");
    QTreeWidgetItem* level1 = nullptr;
    QTreeWidgetItem* level2 = nullptr;
    // Searches the children of the first top-level item until one of them yields a second-level
    // node with named children; its first child is then the third-level category.
    for (int i = 0; i < tree.topLevelItem(0)->childCount() && !level2; ++i) {
      level1 = tree.topLevelItem(0)->child(i);
      if (level1->childCount() == 0) continue;
      level1->setExpanded(true);
      level2 = ExpandFirstWithChildren(level1);
    }
    ASSERT_NE(level2, nullptr) << "no category of the third level";
    QTreeWidgetItem* level3 = level2->child(0);
    // Scrolling first puts the item inside the viewport, so the click at its rectangle's centre
    // hits it; the next assertion proves the click selected it.
    tree.scrollToItem(level3);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(level3).center());
    ASSERT_EQ(tree.currentItem(), level3);
    chosen = level3->text(0);
    ClickButton(d, "BtnOK");
  });
  Click(Named<QToolButton>(w, "BtnSelectCategory"));
  ASSERT_FALSE(chosen.isEmpty());
  // The first message is the refresh question, the second the outcome, so the headline is read at
  // index 1.
  ASSERT_GE(dialogs.Messages().size(), 2);
  EXPECT_EQ(dialogs.Messages().at(1).Headline, QStringLiteral("Aktualisierung erfolgreich"));

  auto& box = Named<QComboBox>(w, "CbxCategory");
  EXPECT_EQ(box.currentText(), QStringLiteral(".../") + chosen);
  const int id = box.currentData().toInt();
  EXPECT_GT(id, 0);
  KeyInEverything(w);
  ASSERT_TRUE(SearchByRibbon(w));
  EXPECT_TRUE(SentRequest(f).contains(QStringLiteral("<categoryId>%1</categoryId>").arg(id))) << SentRequest(f).toStdString();
}

TEST(WholeDialogs, TheAssistantComposesTheKeywordsThatAreSent) {
  TWindowFixture f;
  f.ChooseFinding();  // reads the Finding request the sandbox received
  TFrmMain& w = f.Open();
  WhenOpens<TFrmSearchAssistant>([](TFrmSearchAssistant& d) {
    TypeInto(Named<QLineEdit>(d, "EdtInclude"), QStringLiteral("Drucker"));
    TypeInto(Named<QLineEdit>(d, "EdtExclude"), QStringLiteral("defekt"));
    TypeInto(Named<QLineEdit>(d, "EdtSpelling1"), QStringLiteral("Canon HP"));
    ClickButton(d, "BtnOK");
  });
  Click(Named<QToolButton>(w, "BtnSearchAssistant"));
  // The include line goes in as typed, the exclude line gets a leading minus, and the
  // space-separated spellings become a comma list in parentheses: "Canon HP" turns into
  // "(Canon,HP)".
  EXPECT_EQ(Named<QComboBox>(w, "CbxSearchText").currentText(), QStringLiteral("Drucker -defekt (Canon,HP)"));

  // Opened again, it takes the text apart into its lines.
  WhenOpens<TFrmSearchAssistant>([](TFrmSearchAssistant& d) {
    EXPECT_EQ(Named<QLineEdit>(d, "EdtInclude").text(), QStringLiteral("Drucker"));
    EXPECT_EQ(Named<QLineEdit>(d, "EdtExclude").text(), QStringLiteral("defekt"));
    EXPECT_EQ(Named<QLineEdit>(d, "EdtSpelling1").text(), QStringLiteral("Canon,HP"));
    // Cancel leaves the search text as composed, and the search below sends exactly that text.
    ClickButton(d, "BtnCancel");
  });
  Click(Named<QToolButton>(w, "BtnSearchAssistant"));

  TScriptedTaskDialogs dialogs;  // a retry question if nothing is found
  ASSERT_TRUE(SearchByRibbon(w));
  EXPECT_TRUE(SentRequest(f).contains(QStringLiteral("<keywords>Drucker -defekt (Canon,HP)</keywords>")))
      << SentRequest(f).toStdString();
}

TEST(WholeDialogs, SellersOnTheSettingsExclusionListAreLeftOutOfTheNextSearch) {
  TWindowFixture f;
  f.ChooseFinding();  // reads the Finding request the sandbox received
  TFrmMain& w = f.Open();
  KeyInEverything(w);
  ASSERT_TRUE(SearchByRibbon(w));
  EXPECT_FALSE(SentRequest(f).contains(QStringLiteral("ExcludeSeller")));
  const size_t before = ShownRows(w).size();
  QStringList sellers;
  // Takes the first two different seller names among the shown rows, in display order.
  for (int row : ShownRows(w)) {
    const QString seller = CellText(w, row, "ViewSellerUserName");
    if (!sellers.contains(seller)) sellers << seller;
    if (sellers.size() == 2) break;
  }
  ASSERT_EQ(sellers.size(), 2);
  // The warning image stays hidden until the settings hold an exclusion list.
  EXPECT_FALSE(Named<QWidget>(w, "ImgWaningGlobalSellerExclude").isVisible());

  WhenOpens<TFrmInfo>([&sellers](TFrmInfo& d) {
    auto& pages = Named<QTabWidget>(d, "PageControl");
    QTabBar* tabs = pages.tabBar();
    // The exclusion list sits on the tab at index 2, reached by clicking its tab as a user would.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    ASSERT_EQ(pages.currentIndex(), 2);
    auto& list = Named<QPlainTextEdit>(d, "EdtExcludeSellers");
    QTest::mouseClick(list.viewport(), Qt::LeftButton);
    QTest::keyClicks(&list, sellers[0]);
    QTest::keyClick(&list, Qt::Key_Return);
    // The second name goes on its own line with surrounding spaces, so the value elements checked
    // below show that the names are sent trimmed.
    QTest::keyClicks(&list, QStringLiteral("  ") + sellers[1] + QStringLiteral("  "));
    ClickButton(d, "BtnOk");
  });
  ClickRibbon(w, "ActHelpInfo");
  EXPECT_TRUE(Named<QWidget>(w, "ImgWaningGlobalSellerExclude").isVisible());

  ASSERT_TRUE(SearchByRibbon(w));
  const QString request = SentRequest(f);
  // Each value is looked up from the ExcludeSeller name onward, so the check passes only if the
  // seller appears after that filter. indexOf returns -1 when it is absent, which also fails the
  // comparison.
  const qsizetype filter = request.indexOf(QStringLiteral("<name>ExcludeSeller</name>"));
  ASSERT_GE(filter, 0) << request.toStdString();
  for (const QString& seller : sellers)
    EXPECT_GT(request.indexOf(QStringLiteral("<value>") + seller + QStringLiteral("</value>"), filter), filter)
        << seller.toStdString();
  // Fewer rows than before and none from either seller shows the filter took effect in the
  // results, not only in the request.
  EXPECT_LT(ShownRows(w).size(), before);
  for (int row : ShownRows(w)) EXPECT_FALSE(sellers.contains(CellText(w, row, "ViewSellerUserName")));
}

}  // namespace
