// The saved-search dialog over a real database in a temporary data folder, offscreen.
#include "data/ui/frm_save_searches.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QSqlQuery>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "../../search/qstring_printer.h"
#include "../database_support.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/grid_header.h"
#include "widgets/grid/grid_model.h"
#include <QFile>
#include <QFileInfo>

#include "widgets/grid/grid_view.h"
#include "data/dm_database.h"
#include "data/search_record.h"
#include "data/watch_store.h"
#include "shell/kiv_ini_files.h"
#include "shell/ui/task_dialog.h"

namespace {

// Builds a mask that differs from the default only in its keywords. The save dialog proposes these
// keywords as the name.
TSearchMask Mask(const QString& keywords) {
  TSearchMask mask;
  mask.SearchText = keywords;
  return mask;
}

class SaveSearchesDialog : public testing::Test {
 protected:
  // Members are built in declaration order, so folder and presenter exist before dm, which takes
  // presenter by reference.
  void SetUp() override { dm.StartDatabase(); }

  // A saved search as the save command stores it; gives its Id.
  QString Store(const QString& name, const QString& keywords) {
    // Stores directly, with no dialog. The new row is left current, so its Id is read from there.
    EXPECT_EQ(SaveSearchToRecord(dm.QrySearches, Mask(keywords), false, name), "");
    return dm.QrySearches.Value("Id").toString();
  }
  // The rows of Searches as the database holds them, read afresh.
  QStringList StoredNames() {
    // Closing and reopening re-reads the table, so rows changed by the dialog or by another
    // connection are seen. Sorting makes the comparison independent of the query's row order.
    dm.QrySearches.Close();
    dm.QrySearches.Open();
    QStringList names;
    for (int r = 0; r < dm.QrySearches.RecordCount(); ++r) {
      dm.QrySearches.SetRecNo(r);
      names << dm.QrySearches.Value("Txt").toString();
    }
    names.sort();
    return names;
  }

  // While the command waits for its dialog, `act` runs on the open dialog.
  static void WhenDialogOpens(std::function<void(TFrmSaveSearches&)> act) {
    // A zero-delay timer fires once an event loop runs, and that is the modal dialog's own loop,
    // so act finds the dialog as the active modal widget. If act failed fatally and left the
    // dialog open, the dialog is rejected so that the command returns and the test ends instead of
    // hanging.
    QTimer::singleShot(0, [act] {
      auto* dialog = qobject_cast<TFrmSaveSearches*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
      if (testing::Test::HasFatalFailure() && dialog->isVisible()) dialog->reject();
    });
  }


 public:
  template <class T>
  static T& Get(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }
  static QPushButton& Button(QWidget& dialog, const char* name) { return Get<QPushButton>(dialog, name); }
  static TGridView& View(QWidget& dialog) { return *dialog.findChild<TGrid*>("Grd")->View; }
  // The viewport point of a grid row shown at `row` (0 = first row on screen), name column.
  static QPoint RowPoint(QWidget& dialog, int row) {
    TGridView& view = View(dialog);
    // Centre of the name cell, in viewport coordinates, since the mouse events go to the viewport.
    return view.visualRect(view.model()->index(row, 0)).center();
  }
  static void ClickRow(QWidget& dialog, int row) {
    QTest::mouseClick(View(dialog).viewport(), Qt::LeftButton, {}, RowPoint(dialog, row));
  }
  static QString FocusedName(QWidget& dialog) {
    TGridView& view = View(dialog);
    // A negative FocusedSourceRow means nothing is focused, and then the result is an empty
    // string.
    const int row = view.FocusedSourceRow();
    return row < 0 ? QString() : view.GridModel()->DisplayText(row, 0);
  }
  // The names in the grid, as shown.
  static QStringList ShownNames(QWidget& dialog) {
    QStringList names;
    // VisibleRows gives the model rows left after sorting and filtering, in display order, so the
    // list follows what the user sees.
    for (int row : View(dialog).GridModel()->VisibleRows()) names << View(dialog).GridModel()->DisplayText(row, 0);
    return names;
  }
  static void ClickNameHeader(QWidget& dialog) {
    QHeaderView* header = View(dialog).header();
    // Clicks 10 pixels into the first header section, halfway down. On the name column, which
    // starts in ascending order, this makes the order descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
  }
  // Types into the filter row's cell of the name column (the row is shown first, as its menu does).
  static void TypeNameFilter(QWidget& dialog, const QString& text) {
    TGrid* grid = dialog.findChild<TGrid*>("Grd");
    // The filter row is made visible first so that its editor exists. Select-all and Delete clear
    // the editor, so each call replaces the previous filter instead of adding to it.
    grid->SetFilterRowVisible(true);
    QLineEdit* editor = grid->Header()->FilterRow()->Editor(0);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
  }
  static QString CurrentName(TLiveQuery& qry) { return qry.Value("Txt").toString(); }
  // Gives the focused row a new name in place (F2, the name, Enter) and lets the grid hand it on.
  static void RenameFocused(QWidget& dialog, const QString& name) {
    TGridView& view = View(dialog);
    // F2 starts editing the focused cell. The editor is looked up as a QLineEdit inside the
    // viewport, and select-all makes the typed name replace the old one.
    QTest::keyClick(&view, Qt::Key_F2);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor hands its text over queued, the error follows
    QApplication::processEvents();
  }


 protected:
  // The four saved searches of the tests below; the grid shows them as Apfel, Birne, Mango, Zebra.
  void StoreFruits() {
    // The rows are stored in the order Zebra, Apfel, Mango, Birne, so Birne is written last and
    // stays current, while the grid sorts by name. Each row's keywords are its name in lower case,
    // which StoredText uses to tell which row was overwritten.
    for (const char* name : {"Zebra", "Apfel", "Mango", "Birne"}) Store(name, QString::fromUtf8(name).toLower());
  }
  QString StoredText(const QString& name) {
    // StoredNames is called for its reopen of the query, so Locate searches the table as it is
    // now. An unknown name gives an empty string.
    StoredNames();
    return dm.QrySearches.Locate("Txt", name) ? dm.QrySearches.Value("SearchText").toString() : QString();
  }

  TDataFolder folder;
  TRecordingPresenter presenter;
  TDMDB dm{presenter};
};

TEST_F(SaveSearchesDialog, SaveModeProposesTheKeywordsAsANewSavedSearch) {
  Store("Alt", "alt");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Sucheinstellungen speichern");
    EXPECT_EQ(Get<QLineEdit>(dialog, "EdtTxt").text(), "iphone 13");
    EXPECT_TRUE(Get<QRadioButton>(dialog, "RadSaveNew").isChecked());
    EXPECT_TRUE(Get<QWidget>(dialog, "PnlSaveOptions").isVisible());
    EXPECT_FALSE(Button(dialog, "BtnLoad").isVisible());
    EXPECT_EQ(Button(dialog, "BtnOK").text(), "Speichern");
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    // Clearing the name disables OK. A single blank counts as a name, so only an empty field
    // blocks saving.
    Get<QLineEdit>(dialog, "EdtTxt").clear();
    EXPECT_FALSE(Button(dialog, "BtnOK").isEnabled());
    QTest::keyClicks(&Get<QLineEdit>(dialog, "EdtTxt"), " ");  // a blank is a name
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    Get<QLineEdit>(dialog, "EdtTxt").setText("Handys");
    Button(dialog, "BtnOK").click();
  });
  // SaveSearch shows the dialog modally while the timer above acts on it. It returns true once OK
  // is clicked, and the name typed in the dialog, not the keywords, is stored.
  EXPECT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("iphone 13")));
  EXPECT_EQ(StoredNames(), QStringList({"Alt", "Handys"}));
}

TEST_F(SaveSearchesDialog, ClickingARowOverwritesItKeepingItsNameAndRenewingItsDate) {
  Store("Bücher", "buch");
  Store("Autos", "auto");
  dm.QrySearches.Locate("Txt", "Autos");
  const QDateTime before = dm.QrySearches.Value("Datum").toDateTime();
  QThread::msleep(20);  // so that the new date differs
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    EXPECT_FALSE(Get<QRadioButton>(dialog, "RadSaveExisting").isChecked());
    ClickRow(dialog, 0);  // sorted by name: "Autos" first
    EXPECT_TRUE(Get<QRadioButton>(dialog, "RadSaveExisting").isChecked());
    // Clicking a row switches to overwriting and disables the name field.
    EXPECT_FALSE(Get<QLineEdit>(dialog, "EdtTxt").isEnabled());
    Get<QLineEdit>(dialog, "EdtTxt").clear();
    // An empty name no longer blocks OK here, because the overwritten row keeps its own name.
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    EXPECT_EQ(FocusedName(dialog), "Autos");
    Button(dialog, "BtnOK").click();
  });
  ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("auto neu")));
  EXPECT_EQ(StoredNames(), QStringList({"Autos", "Bücher"}));
  ASSERT_TRUE(dm.QrySearches.Locate("Txt", "Autos"));
  EXPECT_EQ(dm.QrySearches.Value("SearchText").toString(), "auto neu");
  // Only the clicked row got the new keywords and a later date; Bücher is unchanged.
  EXPECT_GT(dm.QrySearches.Value("Datum").toDateTime(), before);
  ASSERT_TRUE(dm.QrySearches.Locate("Txt", "Bücher"));
  EXPECT_EQ(dm.QrySearches.Value("SearchText").toString(), "buch");
}

TEST_F(SaveSearchesDialog, TwoSavedSearchesMayCarryTheSameName) {
  // Each pass opens a new dialog that saves under the same name. The result is two rows with
  // different Ids.
  for (const char* keywords : {"eins", "zwei"}) {
    WhenDialogOpens([](TFrmSaveSearches& dialog) {
      Get<QLineEdit>(dialog, "EdtTxt").setText("Gleich");
      Button(dialog, "BtnOK").click();
    });
    ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask(keywords)));
  }
  EXPECT_EQ(StoredNames(), QStringList({"Gleich", "Gleich"}));
  dm.QrySearches.SetRecNo(0);
  const QString first = dm.QrySearches.Value("Id").toString();
  dm.QrySearches.SetRecNo(1);
  EXPECT_NE(dm.QrySearches.Value("Id").toString(), first);
}

TEST_F(SaveSearchesDialog, ANameOfSixtyCharactersIsCutToFifty) {
  // The proposed name is the keywords: 60 characters, of which the first 50 are stored. Because ä
  // takes two bytes in UTF-8, the check also shows that the cut counts characters.
  const QString name = QString(50, u'ä') + QString(10, u'x');
  WhenDialogOpens([](TFrmSaveSearches& dialog) { Button(dialog, "BtnOK").click(); });
  ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask(name)));
  EXPECT_EQ(StoredNames(), QStringList({QString(50, u'ä')}));
}

TEST_F(SaveSearchesDialog, CancellingSaveModeWritesNothing) {
  WhenDialogOpens([](TFrmSaveSearches& dialog) { Button(dialog, "BtnCancel").click(); });
  // Cancel makes SaveSearch return false and leaves Searches empty.
  EXPECT_FALSE(SaveSearch(nullptr, dm.QrySearches, Mask("tisch")));
  EXPECT_TRUE(StoredNames().isEmpty());
}

// A settings folder that cannot be written (a path below a regular file, as good as a full or
// read-only folder): the dialog still closes, and the user is told in German.
TEST_F(SaveSearchesDialog, ALayoutThatCannotBeStoredIsToldAndCancelStillCloses) {
  const QString previous = IniFileName();
  // A regular file is created next to the current settings file. The new settings path puts the
  // ini file inside that file, so writing it must fail.
  QFile blocker(QFileInfo(previous).absolutePath() + "/keinordner");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString unwritable = blocker.fileName() + "/Virelo.ini";
  TScriptedTaskDialogs dialogs;
  WhenDialogOpens([&](TFrmSaveSearches& dialog) {
    // The path is switched only while the dialog is open, so the write that fails is the one made
    // as the dialog closes. The old path is restored before the checks run.
    SetIniFileName(unwritable);
    Button(dialog, "BtnCancel").click();
  });
  EXPECT_FALSE(SaveSearch(nullptr, dm.QrySearches, Mask("tisch")));
  SetIniFileName(previous);
  // No modal widget is left, so the failed write did not keep the dialog open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(dialogs.Messages().size(), 1);
  // Exactly one message is recorded, and its headline names the path that could not be written.
  EXPECT_EQ(dialogs.Messages()[0].Headline, QStringLiteral("In %1 kann nicht geschrieben werden").arg(unwritable));
}

TEST_F(SaveSearchesDialog, WithoutSavedSearchesOnlyANewNamedOneCanBeConfirmed) {
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    EXPECT_FALSE(Button(dialog, "BtnDelete").isEnabled());
    // Without rows there is nothing to overwrite, so OK and the name field stay disabled until
    // save-new is picked again.
    Get<QRadioButton>(dialog, "RadSaveExisting").click();
    EXPECT_FALSE(Button(dialog, "BtnOK").isEnabled());
    EXPECT_FALSE(Get<QLineEdit>(dialog, "EdtTxt").isEnabled());
    Get<QRadioButton>(dialog, "RadSaveNew").click();
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    dialog.reject();
  });
  SaveSearch(nullptr, dm.QrySearches, Mask("tisch"));
  // The second dialog belongs to the load command. With no rows, OK, "Laden" and "Löschen" are all
  // disabled, so only cancelling is possible.
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    for (const char* name : {"BtnOK", "BtnLoad", "BtnDelete"}) EXPECT_FALSE(Button(dialog, name).isEnabled()) << name;
    dialog.reject();
  });
  TSearchMask mask;
  EXPECT_EQ(LoadSearch(nullptr, dm.QrySearches, mask), TLoadSearchOutcome::Cancelled);
}

TEST_F(SaveSearchesDialog, LoadModeArrangesItsButtonsAndHidesTheSaveOptions) {
  Store("A", "a");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Sucheinstellungen laden");
    EXPECT_FALSE(Get<QWidget>(dialog, "PnlSaveOptions").isVisible());
    QStringList order;
    int lastY = -1;
    // The buttons must be stacked from top to bottom in this order: each y must be greater than
    // the one before.
    for (const char* name : {"BtnOK", "BtnLoad", "BtnCancel", "BtnDelete"}) {
      QPushButton& button = Button(dialog, name);
      EXPECT_TRUE(button.isVisible()) << name;
      EXPECT_GT(button.y(), lastY) << name;
      lastY = button.y();
      order << button.text();
    }
    EXPECT_EQ(order, QStringList({"Laden && Suchen", "Laden", "Abbrechen", "Löschen"}));
    EXPECT_GE(dialog.minimumWidth(), 655);
    EXPECT_GE(dialog.minimumHeight(), 300);
    dialog.reject();
  });
  TSearchMask mask;
  LoadSearch(nullptr, dm.QrySearches, mask);
}

// How the user leaves the load dialog, and what the command then does.
struct LoadCase {
  const char* name;
  // Leaves the dialog. It receives the clicked grid row so that a double click can hit the same
  // row.
  std::function<void(TFrmSaveSearches&, int row)> leave;
  TLoadSearchOutcome outcome;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadSearchCommand : public SaveSearchesDialog, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSearchCommand, FillsTheMaskFromTheFocusedSavedSearch) {
  Store("Zelte", "zelt");
  Store("Angeln", "angel -rute");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    // The grid sorts by name, so Angeln is row 0 and Zelte row 1, even though Zelte was stored
    // first.
    ClickRow(dialog, 1);  // "Zelte"
    GetParam().leave(dialog, 1);
  });
  TSearchMask mask = Mask("vorher");
  const TLoadSearchOutcome outcome = LoadSearch(nullptr, dm.QrySearches, mask);
  EXPECT_EQ(outcome, GetParam().outcome);
  // Cancelling leaves the mask as it was. Every other way out loads Zelte's keywords, whether or
  // not a search follows.
  EXPECT_EQ(mask.SearchText, GetParam().outcome == TLoadSearchOutcome::Cancelled ? "vorher" : "zelt");
}

// OK and a double click both load and search; "Laden" only loads.
INSTANTIATE_TEST_SUITE_P(
    Leaving, LoadSearchCommand,
    testing::Values(
        LoadCase{"LoadAndSearch", [](TFrmSaveSearches& d, int) { SaveSearchesDialog::Button(d, "BtnOK").click(); },
                 TLoadSearchOutcome::LoadedToSearch},
        LoadCase{"LoadOnly", [](TFrmSaveSearches& d, int) { SaveSearchesDialog::Button(d, "BtnLoad").click(); },
                 TLoadSearchOutcome::Loaded},
        LoadCase{"DoubleClickOnTheRow",
                 [](TFrmSaveSearches& d, int row) {
                   QTest::mouseDClick(SaveSearchesDialog::View(d).viewport(), Qt::LeftButton, {},
                                      SaveSearchesDialog::RowPoint(d, row));
                 },
                 TLoadSearchOutcome::LoadedToSearch},
        LoadCase{"Cancel", [](TFrmSaveSearches& d, int) { SaveSearchesDialog::Button(d, "BtnCancel").click(); },
                 TLoadSearchOutcome::Cancelled}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(SaveSearchesDialog, ADoubleClickOnARowInSaveModeOverwritesIt) {
  Store("A", "a");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    // A double click is a click (which selects overwriting) and then the double click.
    QTest::mouseClick(View(dialog).viewport(), Qt::LeftButton, {}, RowPoint(dialog, 0));
    QTest::mouseDClick(View(dialog).viewport(), Qt::LeftButton, {}, RowPoint(dialog, 0));
    // Rejects only if the double click has not already closed the dialog.
    if (dialog.isVisible()) dialog.reject();
  });
  // A true result shows that the double click confirmed overwriting A: the name stays and the
  // keywords are replaced.
  EXPECT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("neu")));
  EXPECT_EQ(StoredNames(), QStringList({"A"}));
  EXPECT_EQ(dm.QrySearches.Value("SearchText").toString(), "neu");
}

TEST_F(SaveSearchesDialog, DeletingTheLastSavedSearchEmptiesTheGridAndDisablesTheRowButtons) {
  Store("Einzige", "x");
  // The scripted answers, in order: "no" to the first delete question and "yes" to the second.
  TScriptedTaskDialogs answers({false, true});
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    Button(dialog, "BtnDelete").click();  // "Nein"
    EXPECT_EQ(View(dialog).GridModel()->VisibleRows().size(), 1u);
    Button(dialog, "BtnDelete").click();  // "Ja"
    EXPECT_TRUE(dialog.isVisible());      // the dialog stays open
    EXPECT_TRUE(View(dialog).GridModel()->VisibleRows().empty());
    for (const char* name : {"BtnOK", "BtnLoad", "BtnDelete"}) EXPECT_FALSE(Button(dialog, name).isEnabled()) << name;
    Button(dialog, "BtnCancel").click();
  });
  TSearchMask mask;
  EXPECT_EQ(LoadSearch(nullptr, dm.QrySearches, mask), TLoadSearchOutcome::Cancelled);
  ASSERT_EQ(answers.Messages().size(), 2);
  EXPECT_EQ(answers.Messages()[0].Kind, TTaskKind::Confirmation);
  EXPECT_EQ(answers.Messages()[0].Headline, "Datensatz löschen");
  EXPECT_EQ(answers.Messages()[0].Text, "Soll der markierte Datensatz gelöscht werden?");
  EXPECT_TRUE(StoredNames().isEmpty());  // gone from Searches although the dialog was cancelled
}

TEST_F(SaveSearchesDialog, ANameEditedInPlaceIsWrittenToTheTableAndKeepsTheRowFocused) {
  Store("Alpha", "a");
  Store("Beta", "b");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    TGridView& view = View(dialog);
    ClickRow(dialog, 0);  // "Alpha"
    QTest::keyClick(&view, Qt::Key_F2);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Zeta");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor hands its text over queued
    EXPECT_EQ(FocusedName(dialog), "Zeta");  // now sorted last, still focused
    dialog.reject();
  });
  TSearchMask mask;
  LoadSearch(nullptr, dm.QrySearches, mask);
  // The rename reached the table even though the dialog was rejected afterwards.
  EXPECT_EQ(StoredNames(), QStringList({"Beta", "Zeta"}));
}

TEST_F(SaveSearchesDialog, PlacementAndGridLayoutPersistBetweenUses) {
  Store("A", "a");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    // The size and a column width are stored in the FrmSaveSearches section when the dialog
    // closes. The next dialog opens with both.
    dialog.resize(800, 500);
    dialog.findChild<TGrid*>("Grd")->SetColumnWidth(1, 333);
    dialog.reject();
  });
  TSearchMask mask;
  LoadSearch(nullptr, dm.QrySearches, mask);
  TkivIniFile ini(IniFileName());
  EXPECT_EQ(ini.ReadInteger("FrmSaveSearches", "Width", 0), 800);
  EXPECT_EQ(ini.ReadInteger("FrmSaveSearches", "Height", 0), 500);
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    EXPECT_EQ(dialog.width(), 800);
    EXPECT_EQ(dialog.findChild<TGrid*>("Grd")->ColumnWidth(1), 333);
    dialog.reject();
  });
  LoadSearch(nullptr, dm.QrySearches, mask);
}

// -- The focused row is the row that is loaded and overwritten --------------------------------------

// After "Löschen" the row shown below the deleted one (above, for the last) is focused, and that
// is the row the dialog's result reads or overwrites.
struct DeleteCase {
  const char* name;
  TDialogMode mode;
  // Shown name of the deleted row, and of the row expected to get the focus after the delete.
  const char* deleted;
  const char* focusedAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeletingASavedSearch : public SaveSearchesDialog, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeletingASavedSearch, LeavesTheFocusOnTheRowTheDialogThenUses) {
  StoreFruits();
  // One scripted "yes" confirms the delete.
  TScriptedTaskDialogs answers({true});
  WhenDialogOpens([this](TFrmSaveSearches& dialog) {
    // Position of the name in the grid's current order, so the click hits that row whatever the
    // sort.
    const int shownAt = int(ShownNames(dialog).indexOf(GetParam().deleted));
    ClickRow(dialog, shownAt);
    Button(dialog, "BtnDelete").click();
    EXPECT_FALSE(ShownNames(dialog).contains(GetParam().deleted));
    EXPECT_EQ(FocusedName(dialog), QString(GetParam().focusedAfter));
    // The query's current record must follow the grid focus, because the dialog's result reads or
    // overwrites the current record.
    EXPECT_EQ(CurrentName(dm.QrySearches), QString(GetParam().focusedAfter));
    Button(dialog, GetParam().mode == TDialogMode::dmLoad ? "BtnLoad" : "BtnOK").click();
  });
  if (GetParam().mode == TDialogMode::dmLoad) {
    TSearchMask mask;
    ASSERT_EQ(LoadSearch(nullptr, dm.QrySearches, mask), TLoadSearchOutcome::Loaded);
    EXPECT_EQ(mask.SearchText, QString(GetParam().focusedAfter).toLower());
  } else {
    ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("neu")));
    for (const char* name : {"Zebra", "Apfel", "Mango", "Birne"}) {
      if (QString(name) == GetParam().deleted) continue;
      // Only the newly focused row got the new keywords. Every other remaining row still has its
      // lower-case name as keywords.
      EXPECT_EQ(StoredText(name), QString(name) == GetParam().focusedAfter ? "neu" : QString(name).toLower()) << name;
    }
  }
}

// In the order Apfel, Birne, Mango, Zebra, deleting Mango moves the focus down to Zebra. Deleting
// Zebra, the last row shown, moves it up to Mango.
INSTANTIATE_TEST_SUITE_P(
    FourFruits, DeletingASavedSearch,
    testing::Values(DeleteCase{"LoadAfterDeletingMango", TDialogMode::dmLoad, "Mango", "Zebra"},
                    DeleteCase{"OverwriteAfterDeletingMango", TDialogMode::dmSave, "Mango", "Zebra"},
                    DeleteCase{"OverwriteAfterDeletingTheLastRowShown", TDialogMode::dmSave, "Zebra", "Mango"}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(SaveSearchesDialog, SortingAndFilteringInSaveModeKeepANewNameAndTheFocusedRow) {
  StoreFruits();  // "Birne", stored last, is the current saved search
  WhenDialogOpens([this](TFrmSaveSearches& dialog) {
    QLineEdit& name = Get<QLineEdit>(dialog, "EdtTxt");
    name.selectAll();
    QTest::keyClicks(&name, "Obst");
    // After each step, save-new must still be selected with the typed name intact, and the grid
    // focus must still match the query's current record.
    auto stillNew = [&](const char* step) {
      EXPECT_TRUE(Get<QRadioButton>(dialog, "RadSaveNew").isChecked()) << step;
      EXPECT_TRUE(name.isEnabled()) << step;
      EXPECT_EQ(name.text(), "Obst") << step;
      EXPECT_EQ(FocusedName(dialog), CurrentName(dm.QrySearches)) << step;
    };
    ClickNameHeader(dialog);  // descending
    EXPECT_EQ(ShownNames(dialog), QStringList({"Zebra", "Mango", "Birne", "Apfel"}));
    stillNew("sorted");
    EXPECT_EQ(FocusedName(dialog), "Birne");
    TypeNameFilter(dialog, "e");  // Zebra, Birne, Apfel
    stillNew("filtered");
    EXPECT_EQ(FocusedName(dialog), "Birne");
    TypeNameFilter(dialog, "ap");  // Birne is hidden: the focus goes to the row shown
    stillNew("Birne hidden");
    EXPECT_EQ(FocusedName(dialog), "Apfel");
    QTest::keyClick(&View(dialog), Qt::Key_Down);  // a move of the user's on the one row shown: none
    stillNew("no move");
    Button(dialog, "BtnOK").click();
  });
  ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("obst")));
  // Obst is added as a new row. Apfel, focused at the end, is not overwritten.
  EXPECT_EQ(StoredNames(), QStringList({"Apfel", "Birne", "Mango", "Obst", "Zebra"}));
  EXPECT_EQ(StoredText("Apfel"), "apfel");
}

TEST_F(SaveSearchesDialog, OnlyTheUsersMoveToAnotherRowSelectsOverwriting) {
  StoreFruits();
  WhenDialogOpens([this](TFrmSaveSearches& dialog) {
    ClickNameHeader(dialog);
    // Sorting moves the focus by program and does not select overwriting. The Down key, a move by
    // the user, does.
    EXPECT_TRUE(Get<QRadioButton>(dialog, "RadSaveNew").isChecked());
    QTest::keyClick(&View(dialog), Qt::Key_Down);  // from "Birne" to "Apfel"
    EXPECT_TRUE(Get<QRadioButton>(dialog, "RadSaveExisting").isChecked());
    EXPECT_EQ(FocusedName(dialog), "Apfel");
    EXPECT_EQ(CurrentName(dm.QrySearches), "Apfel");
    Button(dialog, "BtnOK").click();
  });
  ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("neu")));
  EXPECT_EQ(StoredText("Apfel"), "neu");
  EXPECT_EQ(StoredText("Birne"), "birne");
}

TEST_F(SaveSearchesDialog, AFilterThatHidesEveryRowDisablesTheRowButtons) {
  StoreFruits();
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    ClickRow(dialog, 2);  // "Mango"
    TypeNameFilter(dialog, "xyz");
    EXPECT_TRUE(ShownNames(dialog).isEmpty());
    for (const char* name : {"BtnOK", "BtnLoad", "BtnDelete"}) EXPECT_FALSE(Button(dialog, name).isEnabled()) << name;
    QTest::keyClick(&dialog, Qt::Key_Return);  // the default button is disabled: nothing is loaded
    EXPECT_TRUE(dialog.isVisible());
    TypeNameFilter(dialog, "an");
    // "an" matches Mango only, so Mango is focused again and the row buttons come back.
    EXPECT_EQ(FocusedName(dialog), "Mango");
    for (const char* name : {"BtnOK", "BtnLoad", "BtnDelete"}) EXPECT_TRUE(Button(dialog, name).isEnabled()) << name;
    Button(dialog, "BtnCancel").click();
  });
  TSearchMask mask;
  EXPECT_EQ(LoadSearch(nullptr, dm.QrySearches, mask), TLoadSearchOutcome::Cancelled);
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    ClickRow(dialog, 0);  // overwrite "Apfel"
    TypeNameFilter(dialog, "xyz");
    // In overwrite mode, a filter that hides every row disables OK. Saving as new needs no row, so
    // switching to it enables OK again.
    EXPECT_FALSE(Button(dialog, "BtnOK").isEnabled());
    Get<QRadioButton>(dialog, "RadSaveNew").click();
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    Button(dialog, "BtnCancel").click();
  });
  EXPECT_FALSE(SaveSearch(nullptr, dm.QrySearches, Mask("neu")));
}

// -- A failed rename ---------------------------------------------------------------------------------

TEST_F(SaveSearchesDialog, AFailedRenameShowsTheDatabaseErrorAndKeepsTheOldName) {
  Store("Alpha", "a");
  // The trigger makes every update of Searches abort with a message, so the rename fails inside
  // the database engine.
  dm.Database.Exec("CREATE TRIGGER NoRename BEFORE UPDATE ON Searches BEGIN SELECT RAISE(ABORT, 'Datenträger voll'); END");
  TScriptedTaskDialogs answers;
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    RenameFocused(dialog, "Beta");  // "Alpha", the one row
    EXPECT_EQ(ShownNames(dialog), QStringList({"Alpha"}));
    EXPECT_EQ(FocusedName(dialog), "Alpha");
    dialog.reject();
  });
  TSearchMask mask;
  LoadSearch(nullptr, dm.QrySearches, mask);
  ASSERT_EQ(answers.Messages().size(), 1);
  EXPECT_EQ(answers.Messages()[0].Kind, TTaskKind::Error);
  EXPECT_EQ(answers.Messages()[0].Headline, "Die Bezeichnung kann nicht geändert werden");
  // The engine's refusal, in the program's German words for it.
  EXPECT_TRUE(answers.Messages()[0].Text.startsWith("Datenbankfehler: ")) << answers.Messages()[0].Text.toStdString();
  // The table still holds the old name.
  EXPECT_EQ(StoredNames(), QStringList({"Alpha"}));
}

// -- Two copies of the program on one database file ----------------------------------------------------

class SecondCopy : public SaveSearchesDialog {
 protected:
  void SetUp() override {
    SaveSearchesDialog::SetUp();
    StoreFruits();
    // other is a separate connection to the same database file, as another running program would
    // have.
    other.Open(TDMDB::DatabaseFileName(folder.Path()));
  }
  // The second copy deletes a saved search and stores a new one, which takes the deleted row's number.
  void ReplaceLastByKiwi() {
    other.Exec("DELETE FROM Searches WHERE Txt = 'Birne'");
    other.Exec("INSERT INTO Searches (Id, Txt, SearchText) VALUES ('{KIWI}', 'Kiwi', 'kiwi')");
    QSqlQuery rowid(other.Connection());
    ASSERT_TRUE(rowid.exec("SELECT rowid FROM Searches WHERE Txt = 'Kiwi'") && rowid.next());
    // The assert makes sure Kiwi takes Birne's number, so the tests below check that the dialog
    // does not mistake Kiwi for Birne.
    ASSERT_EQ(rowid.value(0).toInt(), 4);  // Birne's number
  }
  TDatabase other;
};

TEST_F(SecondCopy, TheDialogShowsTheRowsOfTheFileWhenItOpens) {
  ReplaceLastByKiwi();
  other.Exec("DELETE FROM Searches WHERE Txt = 'Zebra'");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    EXPECT_EQ(ShownNames(dialog), QStringList({"Apfel", "Kiwi", "Mango"}));
    EXPECT_EQ(FocusedName(dialog), "Kiwi");  // at the place of "Birne", the current one before
    dialog.reject();
  });
  TSearchMask mask;
  LoadSearch(nullptr, dm.QrySearches, mask);
}

struct GoneCase {
  const char* name;
  bool saveAsNew;
  QStringList stored;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class OverwritingARowTheSecondCopyDeleted : public SecondCopy, public testing::WithParamInterface<GoneCase> {};

TEST_P(OverwritingARowTheSecondCopyDeleted, SaysSoAndOffersToSaveItAsNew) {
  // The single scripted answer replies to the question whether to save the vanished search as new.
  TScriptedTaskDialogs answers({GetParam().saveAsNew});
  WhenDialogOpens([this](TFrmSaveSearches& dialog) {
    ClickRow(dialog, 1);  // "Birne"
    // Birne is replaced after it was clicked and while the dialog is still open.
    ReplaceLastByKiwi();
    Button(dialog, "BtnOK").click();
  });
  // SaveSearch follows the answer: true when the search is saved as a new row, false when the user
  // declines.
  EXPECT_EQ(SaveSearch(nullptr, dm.QrySearches, Mask("neu")), GetParam().saveAsNew);
  ASSERT_EQ(answers.Messages().size(), 1);
  EXPECT_EQ(answers.Messages()[0].Kind, TTaskKind::Confirmation);
  EXPECT_EQ(answers.Messages()[0].Headline, "Die Sucheinstellung »Birne« gibt es nicht mehr");
  EXPECT_EQ(answers.Messages()[0].Text,
            "Sie wurde inzwischen gelöscht, vielleicht von einem zweiten laufenden Virelo. "
            "Soll sie als neue Sucheinstellung gespeichert werden?");
  EXPECT_EQ(StoredNames(), GetParam().stored);
  EXPECT_EQ(StoredText("Kiwi"), "kiwi");  // the second copy's row is untouched
  if (GetParam().saveAsNew) {
    EXPECT_EQ(StoredText("Birne"), "neu");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OverwritingARowTheSecondCopyDeleted,
    testing::Values(GoneCase{"SavedAsNew", true, {"Apfel", "Birne", "Kiwi", "Mango", "Zebra"}},
                    GoneCase{"NotSaved", false, {"Apfel", "Kiwi", "Mango", "Zebra"}}),
    [](const testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

TEST_F(SecondCopy, RenamingARowItDeletedSaysSoAndDropsTheRow) {
  TScriptedTaskDialogs answers;
  WhenDialogOpens([this](TFrmSaveSearches& dialog) {
    EXPECT_EQ(FocusedName(dialog), "Birne");  // stored last
    ReplaceLastByKiwi();
    // The focused Birne is renamed after it was deleted underneath the dialog. The row drops out
    // of the grid, and the focus and the current record agree on the row that remains focused.
    RenameFocused(dialog, "Pflaume");
    EXPECT_EQ(ShownNames(dialog), QStringList({"Apfel", "Kiwi", "Mango", "Zebra"}));
    EXPECT_EQ(FocusedName(dialog), CurrentName(dm.QrySearches));
    dialog.reject();
  });
  TSearchMask mask;
  LoadSearch(nullptr, dm.QrySearches, mask);
  ASSERT_EQ(answers.Messages().size(), 1);
  EXPECT_EQ(answers.Messages()[0].Headline, "Die Bezeichnung kann nicht geändert werden");
  EXPECT_EQ(answers.Messages()[0].Text,
            "Der Datensatz ist nicht mehr in der Datenbank. Er wurde inzwischen gelöscht, vielleicht von einem "
            "zweiten laufenden Virelo.");
  EXPECT_EQ(StoredNames(), QStringList({"Apfel", "Kiwi", "Mango", "Zebra"}));
}

// The check column "Beobachten": a click marks a saved search for the search agent and a second
// click unmarks it; a search that would pass 80 % of eBay's daily calls is refused.
TEST_F(SaveSearchesDialog, TheWatchColumnMarksSavedSearchesWithinTheDailyCallBudget) {
  // The watch interval is written to the settings file first, because the budget check reads it
  // when the column is clicked.
  TkivIniFile(IniFileName()).WriteInteger("Options", "EdtWatchInterval", 15);
  StoreFruits();
  // Thirteen more searches are marked as watched directly, so one more click makes 14.
  for (int i = 0; i < 13; ++i) TWatchStore(dm.Database).SetWatched(Store(QStringLiteral("Z%1").arg(i, 2, 10, QChar('0')), "x"), true);
  // Refresh makes the query see the Watch values written through TWatchStore.
  dm.QrySearches.Refresh();
  auto watched = [&](const QString& name) {
    QSqlQuery q(dm.Database.Connection());
    q.prepare("SELECT Watch FROM Searches WHERE Txt = ?");
    q.addBindValue(name);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
  };
  TScriptedTaskDialogs dialogs;
  // The dialog is built and shown directly, not through a command, so the test keeps control until
  // it rejects the dialog.
  TFrmSaveSearches dialog(dm.QrySearches);
  dialog.SetDialogMode(TDialogMode::dmLoad);
  dialog.show();
  TGridView& view = View(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Clicks apart by more than a double click's interval: a double click loads the row.
  auto clickWatch = [&](int row) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(row, 4)).center(),
                      QApplication::doubleClickInterval() + 50);
    QApplication::processEvents();
  };
  EXPECT_EQ(view.model()->headerData(4, Qt::Horizontal).toString(), "Beobachten");
  ASSERT_EQ(ShownNames(dialog).mid(0, 2), QStringList({"Apfel", "Birne"}));

  // The agent's state follows the click: a newly watched search has not run yet.
  auto apfelState = [&] {
    return view.GridModel()->DisplayText(view.GridModel()->VisibleRows()[0], view.GridModel()->ColumnByName("ViewWatchState"));
  };
  clickWatch(0);
  EXPECT_TRUE(watched("Apfel"));
  EXPECT_EQ(apfelState(), "Noch nicht gelaufen");
  clickWatch(0);
  EXPECT_FALSE(watched("Apfel"));
  EXPECT_EQ(apfelState(), "");
  // Fourteen searches at a 15-minute interval stay within the budget, so no message appears.
  clickWatch(0);  // 14 watched: 1,344 calls a day at 15 minutes
  EXPECT_TRUE(watched("Apfel"));
  EXPECT_TRUE(dialogs.Messages().isEmpty());

  // When the screenshot folder variable is set, an image of the dialog is saved there; otherwise
  // nothing is written.
  if (!qEnvironmentVariableIsEmpty("VIRELO_SHOT_DIR"))
    dialog.grab().save(qEnvironmentVariable("VIRELO_SHOT_DIR") + "/save-searches-watch.png");

  // The interval is lowered while the dialog is open, and the next click reads the new value.
  TkivIniFile(IniFileName()).WriteInteger("Options", "EdtWatchInterval", 5);
  // Each watched search runs 1440 / interval times a day. At 5 minutes, 15 × 288 = 4,320 calls,
  // which is refused. At 6 minutes, 15 × 240 = 3,600, which the message names as the smallest
  // allowed interval.
  clickWatch(1);  // a 15th at 5 minutes: 4,320 calls a day
  // The refused click leaves Birne unwatched and raises exactly one warning.
  EXPECT_FALSE(watched("Birne"));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Kind, TTaskKind::Warning);
  EXPECT_EQ(dialogs.Messages()[0].Headline, "Zu viele Abrufe am Tag");
  EXPECT_TRUE(dialogs.Messages()[0].Text.startsWith("Die beobachteten Suchen brauchen bei einem Abstand von 5 Minuten 4.320 Abrufe am Tag."));
  EXPECT_TRUE(dialogs.Messages()[0].Text.endsWith("Wählen Sie einen Abstand von mindestens 6 Minuten."));
  dialog.reject();
}

// The columns of the search agent: a watched search whose last run failed says so in "Zustand",
// with the whole text as the cell's hint where the column is too narrow for it; a watched search
// that has not run yet says that; a search that is not watched shows nothing there.
TEST_F(SaveSearchesDialog, TheStateColumnShowsTheFailureOfAWatchedSearchsLastRun) {
  const QString failure =
      QStringLiteral("eBay meldet einen Fehler: Die Anzahl der Abrufe, die eBay dieser Anwendung an einem Tag erlaubt, "
                     "ist erreicht. – Morgen geht es weiter.");
  // The run time is given in UTC, and the raw cell value must return the same instant.
  const QDateTime run(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);
  const QString failed = Store("Kinderwagen", "kinderwagen");
  const QString fresh = Store("Birne", "birne");
  Store("Apfel", "apfel");
  TWatchStore store(dm.Database);
  store.SetWatched(failed, true);
  store.SetWatched(fresh, true);
  // A run time and a message are recorded for Kinderwagen. Birne is watched but has no recorded
  // run.
  store.SetState(failed, {run, failure, true});
  // Two seen listings are recorded for Kinderwagen, and the unlooked column shows them as 2.
  for (const char* item : {"101", "102"}) {
    TSeenListing listing;
    listing.SearchId = failed;
    listing.ItemId = item;
    listing.FirstSeen = run;
    store.RecordSeen(listing);
  }

  TFrmSaveSearches dialog(dm.QrySearches);  // reads the agent's states as it opens
  dialog.SetDialogMode(TDialogMode::dmLoad);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  TGridView& view = View(dialog);
  TGridModel& model = *view.GridModel();
  const int state = model.ColumnByName("ViewWatchState");
  const int lastRun = model.ColumnByName("ViewWatchLastRun");
  const int unlooked = model.ColumnByName("ViewWatchUnlooked");
  ASSERT_GE(state, 0);
  EXPECT_EQ(view.model()->headerData(state, Qt::Horizontal).toString(), "Zustand");
  ASSERT_EQ(ShownNames(dialog), QStringList({"Apfel", "Birne", "Kinderwagen"}));
  auto shown = [&](int column) {
    QStringList texts;
    for (int row : model.VisibleRows()) texts << model.DisplayText(row, column);
    return texts;
  };
  // Apfel is not watched and shows nothing, Birne is watched but has not run, and Kinderwagen
  // shows the full failure text.
  EXPECT_EQ(shown(state), QStringList({"", "Noch nicht gelaufen", failure}));
  EXPECT_EQ(shown(unlooked), QStringList({"", "0", "2"}));
  // The last-run cell is compared raw, as a date, so display formatting does not matter. The two
  // rows without a run show nothing.
  EXPECT_EQ(model.Raw(model.VisibleRows()[2], lastRun).toDateTime(), run);
  EXPECT_EQ(shown(lastRun)[0], "");
  EXPECT_EQ(shown(lastRun)[1], "");

  if (!qEnvironmentVariableIsEmpty("VIRELO_SHOT_DIR"))
    dialog.grab().save(qEnvironmentVariable("VIRELO_SHOT_DIR") + "/save-searches-watch-state.png");

  // Shown row 2 is Kinderwagen in name order. A tooltip event at the cell's centre must give the
  // full failure text as the hint.
  const QRect cell = view.visualRect(view.model()->index(2, state));
  ASSERT_TRUE(cell.isValid());
  QHelpEvent hover(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(view.viewport(), &hover);
  EXPECT_EQ(QToolTip::text(), failure);
  QToolTip::hideText();
  dialog.reject();
}

// -- Saved searches in memory only ---------------------------------------------------------------------

TEST_F(SaveSearchesDialog, WithoutAUsableDataFolderSavingSaysThatSearchesCannotBeSaved) {
  // Starting the database on a folder that does not exist puts the saved searches in memory only.
  dm.StartDatabase(folder.Path() + "missing/folder/");
  ASSERT_TRUE(dm.SearchesInMemory());
  TScriptedTaskDialogs answers;
  WhenDialogOpens([](TFrmSaveSearches& dialog) { Button(dialog, "BtnOK").click(); });
  // Saving still succeeds, but one warning says the saved search lasts only until the program
  // ends.
  EXPECT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("tisch")));
  ASSERT_EQ(answers.Messages().size(), 1);
  EXPECT_EQ(answers.Messages()[0].Kind, TTaskKind::Warning);
  EXPECT_EQ(answers.Messages()[0].Headline, "Sucheinstellungen können nicht dauerhaft gespeichert werden");
  EXPECT_EQ(answers.Messages()[0].Text,
            "Der Datenordner ist nicht benutzbar. Die Sucheinstellung bleibt nur erhalten, bis Virelo beendet wird.");
}

}  // namespace
