// The category dialog, offscreen, over a small cache and against the sandbox.
#include "categories/ui/frm_select_category.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QStringList>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "../../app/sandbox_fixture.h"
#include "../../search/qstring_printer.h"
#include "shell/kiv_ini_files.h"
#include "shell/ui/task_dialog.h"

namespace {

// A small tree: two top-level categories with children, one without.
//   Sammeln & Seltenes (1) > Münzen (10) > Euro-Münzen (100), Antike (101)
//                          > Briefmarken (11)
//   Auto & Motorrad (2)    > Reifen (20)
//   Bücher (3)
void FillSmallTree(TCategoryTable& table) {
  // Each top-level row is its own parent, and "N" marks the rows that have children below them: 1,
  // 2 and 10.
  table.Append({"1", "1", "Sammeln & Seltenes", "N", 1});
  table.Append({"2", "2", "Auto & Motorrad", "N", 1});
  table.Append({"3", "3", "Bücher", "Y", 1});
  table.Append({"10", "1", "Münzen", "N", 2});
  table.Append({"11", "1", "Briefmarken", "Y", 2});
  table.Append({"20", "2", "Reifen", "Y", 2});
  table.Append({"100", "10", "Euro-Münzen", "Y", 3});
  table.Append({"101", "10", "Antike", "Y", 3});
}

// Each test gets its own settings file in a temporary folder, a recording presenter and a fresh
// data module. The dialog is created only on first use, so a test can fill DM->QryCategories
// before the dialog reads them.
class SelectCategoryDialog : public testing::Test {
 protected:
  void SetUp() override {
    // The settings path is set before anything else, so a placement stored by the dialog lands in
    // the temporary folder.
    SetIniFileName(Folder.path() + "/Virelo.ini");
    DM = std::make_unique<TDMDB>(Presenter);
  }

  // The category box of the main window: "Alle" and the top-level categories with their ids.
  void FillBox() {
    // FillCbxCategories puts "Alle" with id 0 first. Each item carries the category id as its item
    // data, and the box's data is what the tests read back.
    for (const TCategoryBoxItem& item : DM->FillCbxCategories()) Box.addItem(item.Name, item.Id);
    Box.setCurrentIndex(0);
  }

  TFrmSelectCategory& Dialog() {
    // The dialog is built on the first call and takes the table as it stands then. Tests therefore
    // fill the table before any call to Dialog(), Tree(), Button() or Node().
    if (!FDialog) FDialog = std::make_unique<TFrmSelectCategory>(*DM);
    return *FDialog;
  }
  // These helpers find the widgets by object name, so they rely on the dialog's children being
  // named Tree, BtnOK, BtnCancel and BtnRefreshCategories.
  QTreeWidget& Tree() { return *Dialog().findChild<QTreeWidget*>("Tree"); }
  QPushButton& Button(const char* name) { return *Dialog().findChild<QPushButton*>(name); }
  // Top-level item 0 is the "Alle" root, and every category hangs below it.
  QTreeWidgetItem* Root() { return Tree().topLevelItem(0); }

  // The node with this text among the existing ones.
  QTreeWidgetItem* Node(const QString& text) {
    // Only the first match is returned. A node below a parent that was never expanded has not been
    // created yet, so it gives nullptr.
    const QList<QTreeWidgetItem*> found = Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  static QStringList ChildTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
    return texts;
  }
  QStringList BoxTexts() const {
    QStringList texts;
    for (int i = 0; i < Box.count(); ++i) texts << Box.itemText(i);
    return texts;
  }

  // Runs the command; `choose` acts on the open dialog, which is then confirmed with OK.
  void Choose(const std::function<void()>& choose) {
    // A zero-delay timer fires only once the modal loop inside SelectCategoryInto is running, so
    // the lambda acts on the dialog while it is open. If the ASSERT fails, the lambda returns
    // before choose runs and before OK is clicked.
    QTimer::singleShot(0, [this, choose] {
      ASSERT_EQ(QApplication::activeModalWidget(), &Dialog());
      choose();
      Button("BtnOK").click();
    });
    // This call returns only after the dialog has closed; the box then reflects the choice.
    SelectCategoryInto(Dialog(), Box);
  }
  void ChooseNode(const QString& path) {
    Choose([this, path] {
      QTreeWidgetItem* node = Root();
      // The path is split into names at '>'. An empty path yields no names, so the root stays the
      // node that gets selected.
      for (const QString& name : path.split('>', Qt::SkipEmptyParts)) {
        // Expanding a node first replaces its placeholder with the real children, so the loop
        // below can find them by text.
        node->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount(); ++i)
          if (node->child(i)->text(0) == name) next = node->child(i);
        ASSERT_NE(next, nullptr) << name.toStdString();
        node = next;
      }
      Tree().setCurrentItem(node);
    });
  }

  // Members are destroyed in reverse order of declaration. FDialog goes before DM, which it was
  // built from, and DM goes before the Presenter it was given.
  QTemporaryDir Folder;
  TRecordingPresenter Presenter;
  std::unique_ptr<TDMDB> DM;
  QComboBox Box;
  std::unique_ptr<TFrmSelectCategory> FDialog;
};

// With an empty cache, the tree holds only the root. The extra "Irgendwas" item checks that
// choosing the root moves the box to index 0 and neither adds nor removes items: the count stays
// 2.
TEST_F(SelectCategoryDialog, AnEmptyCacheShowsOnlyAlleAndChoosingItSelectsAlle) {
  FillBox();
  Box.addItem(QStringLiteral("Irgendwas"), 5);
  Box.setCurrentIndex(1);
  ASSERT_EQ(Tree().topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0), "Alle");
  EXPECT_EQ(Root()->childCount(), 0);
  ChooseNode(QString());  // the root
  EXPECT_EQ(Box.currentIndex(), 0);
  EXPECT_EQ(Box.count(), 2);
}

TEST_F(SelectCategoryDialog, WhileTheBoxShowsAlleTheRootIsPreselectedAndOkEnabled) {
  FillSmallTree(DM->QryCategories);
  FillBox();
  // The dialog has not been shown yet, and OK stays disabled until something is selected.
  EXPECT_FALSE(Button("BtnOK").isEnabled());  // nothing selected yet
  Choose([this] {
    EXPECT_EQ(Tree().currentItem(), Root());
    EXPECT_TRUE(Button("BtnOK").isEnabled());
    EXPECT_EQ(Dialog().CategoryId(), 0);
    EXPECT_EQ(Dialog().CategoryName(), "Alle");
  });
  EXPECT_EQ(Box.currentIndex(), 0);
  // One "Alle" plus the three top-level categories. Choosing "Alle" adds no item.
  EXPECT_EQ(Box.count(), 3 + 1);
}

TEST_F(SelectCategoryDialog, TheTreeShowsTheTopLevelSortedUnderTheExpandedRoot) {
  FillSmallTree(DM->QryCategories);
  EXPECT_EQ(Dialog().windowTitle(), "Kategorie auswählen");
  EXPECT_TRUE(Root()->isExpanded());
  // The top level is sorted by name, not in the order of the rows: Auto, Bücher, Sammeln.
  EXPECT_EQ(ChildTexts(Root()), QStringList({"Auto & Motorrad", "Bücher", "Sammeln & Seltenes"}));
  EXPECT_FALSE(Tree().rootIsDecorated());
}

TEST_F(SelectCategoryDialog, ALeafHasNoExpandButtonAndACategoryWithChildrenHasOne) {
  FillSmallTree(DM->QryCategories);
  QTreeWidgetItem* books = Node(QStringLiteral("Bücher"));
  ASSERT_NE(books, nullptr);
  EXPECT_EQ(books->childCount(), 0);
  QTreeWidgetItem* collecting = Node(QStringLiteral("Sammeln & Seltenes"));
  ASSERT_EQ(collecting->childCount(), 1);  // the placeholder before the first expansion
  // The placeholder carries no text, which is how it differs from a real child.
  EXPECT_TRUE(collecting->child(0)->text(0).isEmpty());
  collecting->setExpanded(true);
  // After expansion, the placeholder is gone and the children are in sorted order.
  EXPECT_EQ(ChildTexts(collecting), QStringList({"Briefmarken", "Münzen"}));
  EXPECT_EQ(Node(QStringLiteral("Briefmarken"))->childCount(), 0);
  // Münzen has children of its own, so it gets its own placeholder.
  EXPECT_EQ(Node(QStringLiteral("Münzen"))->childCount(), 1);
}

TEST_F(SelectCategoryDialog, ANodesChildrenAreBuiltOnce) {
  FillSmallTree(DM->QryCategories);
  QTreeWidgetItem* collecting = Node(QStringLiteral("Sammeln & Seltenes"));
  collecting->setExpanded(true);
  // After sorting, Münzen is child 1. Keeping its pointer lets the test check that collapsing and
  // expanding again does not build new items.
  QTreeWidgetItem* coins = collecting->child(1);
  collecting->setExpanded(false);
  collecting->setExpanded(true);
  EXPECT_EQ(collecting->childCount(), 2);
  EXPECT_EQ(collecting->child(1), coins);
}

TEST_F(SelectCategoryDialog, ChoosingATopLevelCategorySelectsItsItemAndAddsNone) {
  FillSmallTree(DM->QryCategories);
  FillBox();
  const QStringList before = BoxTexts();
  // The box already holds "Bücher" with data 3, so that item is selected instead of a new one
  // being added.
  ChooseNode(QStringLiteral("Bücher"));
  EXPECT_EQ(BoxTexts(), before);
  EXPECT_EQ(Box.currentText(), "Bücher");
  EXPECT_EQ(Box.currentData().toInt(), 3);
}

TEST_F(SelectCategoryDialog, ALevelThreeCategoryIsAddedOnceAndPreselectedOnReopening) {
  FillSmallTree(DM->QryCategories);
  FillBox();
  ChooseNode(QStringLiteral("Sammeln & Seltenes>Münzen>Euro-Münzen"));
  // A category below the top level enters the box under a shortened name. The count becomes 1
  // "Alle" + 3 top-level + 1 new = 5.
  EXPECT_EQ(Box.currentText(), ".../Euro-Münzen");
  EXPECT_EQ(Box.currentData().toInt(), 100);
  EXPECT_EQ(Box.count(), 5);

  Box.setCurrentIndex(0);
  // Choosing the same node again, with the box back on "Alle", finds the item already added, so
  // the count stays 5.
  Choose([this] {
    EXPECT_EQ(Dialog().CategoryId(), 0);  // the box showed "Alle"
    Tree().setCurrentItem(Node(QStringLiteral("Euro-Münzen")));
  });
  EXPECT_EQ(Box.count(), 5);
  EXPECT_EQ(Box.currentText(), ".../Euro-Münzen");

  // The node still exists from the previous use, so the box's item preselects it.
  Choose([this] {
    EXPECT_EQ(Dialog().CategoryId(), 100);
    EXPECT_EQ(Dialog().CategoryName(), "Euro-Münzen");
    EXPECT_TRUE(Button("BtnOK").isEnabled());
  });
  EXPECT_EQ(Box.currentText(), ".../Euro-Münzen");
}

TEST_F(SelectCategoryDialog, ACategoryBelowANodeNeverExpandedKeepsThePreviousSelection) {
  FillSmallTree(DM->QryCategories);
  // Bücher is selected first. Euro-Münzen (100) lies below Münzen, which was never expanded, so
  // its node does not exist yet and the second call changes nothing.
  Dialog().SetCategoryId(3);
  Dialog().SetCategoryId(100);
  EXPECT_EQ(Dialog().CategoryId(), 3);
  EXPECT_EQ(Dialog().CategoryName(), "Bücher");
}

TEST_F(SelectCategoryDialog, PlaceholdersAreNeverChosen) {
  FillSmallTree(DM->QryCategories);
  Dialog().SetCategoryId(3);
  Dialog().SetCategoryId(0);  // the root and every placeholder carry 0; only the root counts
  EXPECT_EQ(Tree().currentItem(), Root());
}

// The tree selection changes to Bücher, but cancelling must leave the box on index 0.
TEST_F(SelectCategoryDialog, CancelLeavesTheBoxAlone) {
  FillSmallTree(DM->QryCategories);
  FillBox();
  QTimer::singleShot(0, [this] {
    Tree().setCurrentItem(Node(QStringLiteral("Bücher")));
    Button("BtnCancel").click();
  });
  SelectCategoryInto(Dialog(), Box);
  EXPECT_EQ(Box.currentIndex(), 0);
}

TEST_F(SelectCategoryDialog, BusyStateDisablesEverythingAndIdleRestoresOkByTheSelection) {
  FillSmallTree(DM->QryCategories);
  // The controls are disabled first; the category is then selected while they are off. Enabling
  // them again must enable OK as well, because a selection now exists.
  Dialog().SetControlsEnabled(false);
  Dialog().SetCategoryId(3);
  for (const char* name : {"BtnOK", "BtnCancel", "BtnRefreshCategories"}) EXPECT_FALSE(Button(name).isEnabled()) << name;
  EXPECT_FALSE(Tree().isEnabled());
  // While busy, the dialog sets an override wait cursor; going back to idle removes it again,
  // leaving no override.
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Dialog().SetControlsEnabled(true);
  for (const char* name : {"BtnOK", "BtnCancel", "BtnRefreshCategories"}) EXPECT_TRUE(Button(name).isEnabled()) << name;
  EXPECT_TRUE(Tree().isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SelectCategoryDialog, DecliningTheRefreshQuestionStartsNothing) {
  FillSmallTree(DM->QryCategories);
  // The scripted dialogs answer the one confirmation with No and record every message they are
  // shown.
  TScriptedTaskDialogs dialogs({false});
  Button("BtnRefreshCategories").click();
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Headline, "Aktualisierung starten?");
  EXPECT_EQ(dialogs.Messages()[0].Text,
            "Die Aktualisierung kann mehrere Minuten dauern.\n\nMöchten Sie die Kategorien wirklich aktualisieren?");
  EXPECT_EQ(dialogs.Messages()[0].Kind, TTaskKind::Confirmation);
  EXPECT_FALSE(Dialog().IsRefreshing());
  // Because the answer was No, no refresh runs and the button stays usable.
  EXPECT_TRUE(Button("BtnRefreshCategories").isEnabled());
}

TEST_F(SelectCategoryDialog, ItsPlacementIsKeptInTheSettingsFile) {
  QTimer::singleShot(0, [this] {
    // The size set while the dialog is open is written to the FrmSelectCategory section when the
    // dialog closes. A second dialog then opens at that size.
    Dialog().resize(480, 520);
    Dialog().reject();
  });
  SelectCategoryInto(Dialog(), Box);
  TkivIniFile ini(IniFileName());
  EXPECT_EQ(ini.ReadInteger("FrmSelectCategory", "Width", 0), 480);
  EXPECT_EQ(ini.ReadInteger("FrmSelectCategory", "Height", 0), 520);
  TFrmSelectCategory another(*DM);
  EXPECT_EQ(another.size(), QSize(480, 520));
}

// A settings folder that cannot be written (here a path below a regular file, as good as a full
// or read-only folder): OK still chooses and closes, and the user is told in German.
TEST_F(SelectCategoryDialog, ALayoutThatCannotBeStoredIsToldAndOkStillChooses) {
  FillSmallTree(DM->QryCategories);
  FillBox();
  // A regular file named keinordner is created. The settings path then points below it, so the
  // folder of the settings file cannot exist and writing fails.
  QFile blocker(Folder.path() + "/keinordner");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString unwritable = blocker.fileName() + "/Virelo.ini";
  SetIniFileName(unwritable);
  TScriptedTaskDialogs dialogs;
  ChooseNode(QStringLiteral("Bücher"));
  // The settings path is restored right after the choice, so nothing later in the test writes to
  // the unwritable path.
  SetIniFileName(Folder.path() + "/Virelo.ini");
  EXPECT_EQ(Box.currentText(), QStringLiteral("Bücher"));
  // OK still closes the dialog and applies the choice, even though the layout could not be stored.
  EXPECT_FALSE(Dialog().isVisible());
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Kind, TTaskKind::Error);
  EXPECT_EQ(dialogs.Messages()[0].Headline, QStringLiteral("In %1 kann nicht geschrieben werden").arg(unwritable));
  EXPECT_EQ(dialogs.Messages()[0].Text, QStringLiteral("Der Ordner existiert nicht."));
}

// The refresh against the sandbox over HTTP.
class SelectCategoryRefresh : public testing::Test {
 protected:
  TSandboxFixture Sandbox{TSandboxFixture::Small(400, 300)};
};

// The two old rows stand for a tree that the sandbox does not contain. Expanding Alter Baum
// creates Alter Zweig, so SetCategoryId(2) can select it.
TEST_F(SelectCategoryRefresh, AfterARefreshTheTreeIsRebuiltWithOnlyTheRootExpanded) {
  TDMDB& dm = *Sandbox.DM;
  dm.QryCategories.Append({"1", "1", "Alter Baum", "N", 1});
  dm.QryCategories.Append({"2", "1", "Alter Zweig", "Y", 2});
  TFrmSelectCategory dialog(dm);
  QTreeWidget& tree = *dialog.findChild<QTreeWidget*>("Tree");
  tree.topLevelItem(0)->child(0)->setExpanded(true);
  dialog.SetCategoryId(2);
  ASSERT_EQ(dialog.CategoryName(), "Alter Zweig");

  // The confirmation is answered with Yes, so the refresh starts and the tree is disabled while it
  // runs.
  TScriptedTaskDialogs dialogs({true});
  dialog.findChild<QPushButton*>("BtnRefreshCategories")->click();
  EXPECT_TRUE(dialog.IsRefreshing());
  EXPECT_FALSE(tree.isEnabled());
  // PumpUntil processes events until the refresh has ended, which lets the HTTP answers arrive.
  TSandboxFixture::PumpUntil([&] { return !dialog.IsRefreshing(); });
  ASSERT_FALSE(dialog.IsRefreshing());

  ASSERT_EQ(Sandbox.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Sandbox.Presenter.Shown[0].Headline, "Aktualisierung erfolgreich");
  EXPECT_TRUE(tree.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_TRUE(root->isExpanded());
  // The root gets one child per top-level category of the refreshed cache; that is the box's item
  // count minus "Alle".
  EXPECT_EQ(root->childCount(), static_cast<int>(dm.FillCbxCategories().size()) - 1);
  for (int i = 0; i < root->childCount(); ++i) EXPECT_FALSE(root->child(i)->isExpanded()) << i;
  // Neither old row survives: the tree is rebuilt from the new cache, and the previously selected
  // node is gone.
  EXPECT_TRUE(tree.findItems(QStringLiteral("Alter Baum"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
  EXPECT_TRUE(tree.findItems(QStringLiteral("Alter Zweig"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

TEST_F(SelectCategoryRefresh, ClosingWhileTheRefreshRunsLetsItFinishAndTheNextOpeningShowsIt) {
  TDMDB& dm = *Sandbox.DM;
  TFrmSelectCategory dialog(dm);
  QComboBox box;
  box.addItem(QStringLiteral("Alle"), 0);
  TScriptedTaskDialogs dialogs({true});
  QTimer::singleShot(0, [&] {
    dialog.findChild<QPushButton*>("BtnRefreshCategories")->click();
    // The dialog is closed while the refresh it started is still running.
    dialog.close();  // the window's close button
  });
  SelectCategoryInto(dialog, box);
  // The modal call has returned, but the refresh goes on and fills the cache afterwards.
  EXPECT_TRUE(dialog.IsRefreshing());
  TSandboxFixture::PumpUntil([&] { return !dialog.IsRefreshing(); });
  ASSERT_FALSE(dialog.IsRefreshing());
  EXPECT_GT(dm.QryCategories.Count(), 0u);

  // On the second opening, the dialog shows the refreshed tree with the controls enabled. The box
  // holds only "Alle", so the root is preselected and OK is enabled.
  QTimer::singleShot(0, [&] {
    QTreeWidget& tree = *dialog.findChild<QTreeWidget*>("Tree");
    EXPECT_TRUE(tree.isEnabled());
    EXPECT_GT(tree.topLevelItem(0)->childCount(), 0);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("BtnOK")->isEnabled());  // "Alle" preselected
    dialog.reject();
  });
  SelectCategoryInto(dialog, box);
}

}  // namespace
