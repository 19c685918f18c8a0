// The saved-search dialog over a real database in a temporary data folder, offscreen.
#include "data/ui/frm_save_searches.h"

#include <gtest/gtest.h>

#include <QApplication>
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
#include "widgets/grid/grid_model.h"
#include <QFile>
#include <QFileInfo>

#include "widgets/grid/grid_view.h"
#include "data/dm_database.h"
#include "data/search_record.h"
#include "shell/kiv_ini_files.h"
#include "shell/ui/task_dialog.h"

namespace {

TSearchMask Mask(const QString& keywords) {
  TSearchMask mask;
  mask.SearchText = keywords;
  return mask;
}

class SaveSearchesDialog : public testing::Test {
 protected:
  void SetUp() override { dm.StartDatabase(); }

  // A saved search as the save command stores it; gives its Id.
  QString Store(const QString& name, const QString& keywords) {
    EXPECT_EQ(SaveSearchToRecord(dm.QrySearches, Mask(keywords), false, name), "");
    return dm.QrySearches.Value("Id").toString();
  }
  // The rows of Searches as the database holds them, read afresh.
  QStringList StoredNames() {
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
    QTimer::singleShot(0, [act] {
      auto* dialog = qobject_cast<TFrmSaveSearches*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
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
    return view.visualRect(view.model()->index(row, 0)).center();
  }
  static void ClickRow(QWidget& dialog, int row) {
    QTest::mouseClick(View(dialog).viewport(), Qt::LeftButton, {}, RowPoint(dialog, row));
  }
  static QString FocusedName(QWidget& dialog) {
    TGridView& view = View(dialog);
    const int row = view.FocusedSourceRow();
    return row < 0 ? QString() : view.GridModel()->DisplayText(row, 0);
  }


 protected:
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
    Get<QLineEdit>(dialog, "EdtTxt").clear();
    EXPECT_FALSE(Button(dialog, "BtnOK").isEnabled());
    QTest::keyClicks(&Get<QLineEdit>(dialog, "EdtTxt"), " ");  // a blank is a name
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    Get<QLineEdit>(dialog, "EdtTxt").setText("Handys");
    Button(dialog, "BtnOK").click();
  });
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
    EXPECT_FALSE(Get<QLineEdit>(dialog, "EdtTxt").isEnabled());
    Get<QLineEdit>(dialog, "EdtTxt").clear();
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    EXPECT_EQ(FocusedName(dialog), "Autos");
    Button(dialog, "BtnOK").click();
  });
  ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("auto neu")));
  EXPECT_EQ(StoredNames(), QStringList({"Autos", "Bücher"}));
  ASSERT_TRUE(dm.QrySearches.Locate("Txt", "Autos"));
  EXPECT_EQ(dm.QrySearches.Value("SearchText").toString(), "auto neu");
  EXPECT_GT(dm.QrySearches.Value("Datum").toDateTime(), before);
  ASSERT_TRUE(dm.QrySearches.Locate("Txt", "Bücher"));
  EXPECT_EQ(dm.QrySearches.Value("SearchText").toString(), "buch");
}

TEST_F(SaveSearchesDialog, TwoSavedSearchesMayCarryTheSameName) {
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
  const QString name = QString(50, u'ä') + QString(10, u'x');
  WhenDialogOpens([](TFrmSaveSearches& dialog) { Button(dialog, "BtnOK").click(); });
  ASSERT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask(name)));
  EXPECT_EQ(StoredNames(), QStringList({QString(50, u'ä')}));
}

TEST_F(SaveSearchesDialog, CancellingSaveModeWritesNothing) {
  WhenDialogOpens([](TFrmSaveSearches& dialog) { Button(dialog, "BtnCancel").click(); });
  EXPECT_FALSE(SaveSearch(nullptr, dm.QrySearches, Mask("tisch")));
  EXPECT_TRUE(StoredNames().isEmpty());
}

// A settings folder that cannot be written (a path below a regular file, as good as a full or
// read-only folder): the dialog still closes, and the user is told in German.
TEST_F(SaveSearchesDialog, ALayoutThatCannotBeStoredIsToldAndCancelStillCloses) {
  const QString previous = IniFileName();
  QFile blocker(QFileInfo(previous).absolutePath() + "/keinordner");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString unwritable = blocker.fileName() + "/Virelo.ini";
  TScriptedTaskDialogs dialogs;
  WhenDialogOpens([&](TFrmSaveSearches& dialog) {
    SetIniFileName(unwritable);
    Button(dialog, "BtnCancel").click();
  });
  EXPECT_FALSE(SaveSearch(nullptr, dm.QrySearches, Mask("tisch")));
  SetIniFileName(previous);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Headline, QStringLiteral("In %1 kann nicht geschrieben werden").arg(unwritable));
}

TEST_F(SaveSearchesDialog, WithoutSavedSearchesOnlyANewNamedOneCanBeConfirmed) {
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    EXPECT_FALSE(Button(dialog, "BtnDelete").isEnabled());
    Get<QRadioButton>(dialog, "RadSaveExisting").click();
    EXPECT_FALSE(Button(dialog, "BtnOK").isEnabled());
    EXPECT_FALSE(Get<QLineEdit>(dialog, "EdtTxt").isEnabled());
    Get<QRadioButton>(dialog, "RadSaveNew").click();
    EXPECT_TRUE(Button(dialog, "BtnOK").isEnabled());
    dialog.reject();
  });
  SaveSearch(nullptr, dm.QrySearches, Mask("tisch"));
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
  std::function<void(TFrmSaveSearches&, int row)> leave;
  TLoadSearchOutcome outcome;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadSearchCommand : public SaveSearchesDialog, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSearchCommand, FillsTheMaskFromTheFocusedSavedSearch) {
  Store("Zelte", "zelt");
  Store("Angeln", "angel -rute");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
    ClickRow(dialog, 1);  // "Zelte"
    GetParam().leave(dialog, 1);
  });
  TSearchMask mask = Mask("vorher");
  const TLoadSearchOutcome outcome = LoadSearch(nullptr, dm.QrySearches, mask);
  EXPECT_EQ(outcome, GetParam().outcome);
  EXPECT_EQ(mask.SearchText, GetParam().outcome == TLoadSearchOutcome::Cancelled ? "vorher" : "zelt");
}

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
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_TRUE(SaveSearch(nullptr, dm.QrySearches, Mask("neu")));
  EXPECT_EQ(StoredNames(), QStringList({"A"}));
  EXPECT_EQ(dm.QrySearches.Value("SearchText").toString(), "neu");
}

TEST_F(SaveSearchesDialog, DeletingTheLastSavedSearchEmptiesTheGridAndDisablesTheRowButtons) {
  Store("Einzige", "x");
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
  EXPECT_EQ(StoredNames(), QStringList({"Beta", "Zeta"}));
}

TEST_F(SaveSearchesDialog, PlacementAndGridLayoutPersistBetweenUses) {
  Store("A", "a");
  WhenDialogOpens([](TFrmSaveSearches& dialog) {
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

}  // namespace
