// The keyword assistant's dialog, offscreen.
#include "assistant/ui/frm_search_assistant.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>


namespace {

class SearchAssistantDialog : public testing::Test {
 protected:
  // Controls are looked up by object name; the result is null when no child has that name.
  static QLineEdit* Line(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }
  static QPushButton* Button(QWidget& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); }
};

// While RunSearchAssistant waits for the dialog, `act` runs on the open dialog.
void WhenAssistantOpens(std::function<void(TFrmSearchAssistant&)> act) {
  // The zero-delay timer fires once RunSearchAssistant's modal loop handles events, so the step
  // finds the dialog as the active modal widget. It must therefore be queued before that call.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<TFrmSearchAssistant*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

// A null search text fills no line, and with every line empty, OK stays disabled.
TEST_F(SearchAssistantDialog, AnEmptyKeywordBoxOpensWithEmptyLinesAndOkDisabled) {
  TFrmSearchAssistant dialog;
  dialog.SetSearchText(QString());
  dialog.show();
  for (const char* name : {"EdtInclude", "EdtExclude", "EdtSpelling1", "EdtSpelling2", "EdtSpelling3"})
    EXPECT_TRUE(Line(dialog, name)->text().isEmpty()) << name;
  EXPECT_FALSE(Button(dialog, "BtnOK")->isEnabled());
}

TEST_F(SearchAssistantDialog, TypingOnlyABlankEnablesOkAndConfirmingEmptiesTheBox) {
  for (const char* name : {"EdtInclude", "EdtExclude", "EdtSpelling1", "EdtSpelling2", "EdtSpelling3"}) {
    SCOPED_TRACE(name);
    // A new step is queued on each pass because each RunSearchAssistant call opens its own dialog.
    WhenAssistantOpens([name](TFrmSearchAssistant& dialog) {
      QPushButton* ok = Button(dialog, "BtnOK");
      EXPECT_FALSE(ok->isEnabled());
      QTest::keyClicks(Line(dialog, name), QStringLiteral(" "));
      EXPECT_TRUE(ok->isEnabled());
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Confirming a blank-only input gives an optional holding an empty text, unlike cancelling,
    // which gives no value.
    EXPECT_EQ(RunSearchAssistant(nullptr, QString(), nullptr), std::optional<QString>(QString()));
  }
}

TEST_F(SearchAssistantDialog, ClearingTheLastLineDisablesOk) {
  TFrmSearchAssistant dialog;
  // "(a,b)" fills only the first spelling line, so clearing it leaves every line empty.
  dialog.SetSearchText(QStringLiteral("(a,b)"));
  dialog.show();
  EXPECT_TRUE(Button(dialog, "BtnOK")->isEnabled());
  Line(dialog, "EdtSpelling1")->clear();
  EXPECT_FALSE(Button(dialog, "BtnOK")->isEnabled());
}

TEST_F(SearchAssistantDialog, OpensWithTheKeywordTextTakenApart) {
  TFrmSearchAssistant dialog;
  // The lines are filled by SetSearchText alone, without showing the dialog.
  dialog.SetSearchText(QStringLiteral("iphone 13 -defekt -bastler (wagen,buggy) (rot,blau)"));
  EXPECT_EQ(Line(dialog, "EdtInclude")->text(), "iphone 13");
  EXPECT_EQ(Line(dialog, "EdtExclude")->text(), "defekt bastler");
  EXPECT_EQ(Line(dialog, "EdtSpelling1")->text(), "wagen,buggy");
  EXPECT_EQ(Line(dialog, "EdtSpelling2")->text(), "rot,blau");
  EXPECT_EQ(Line(dialog, "EdtSpelling3")->text(), "");
}

TEST_F(SearchAssistantDialog, ConfirmingUnchangedDropsAFourthGroup) {
  WhenAssistantOpens([](TFrmSearchAssistant& dialog) { Button(dialog, "BtnOK")->click(); });
  // The fourth group has no line to go into, so confirming unchanged returns only the first three.
  EXPECT_EQ(RunSearchAssistant(nullptr, QStringLiteral("(a,b) (c,d) (e,f) (g,h)"), nullptr),
            std::optional<QString>(QStringLiteral("(a,b) (c,d) (e,f)")));
}

TEST_F(SearchAssistantDialog, ConfirmingGivesTheComposedText) {
  WhenAssistantOpens([](TFrmSearchAssistant& dialog) {
    Line(dialog, "EdtExclude")->setText(QStringLiteral("\"nur abholung\" defekt"));
    Line(dialog, "EdtSpelling1")->setText(QStringLiteral("\"Typ 1\" Brezel"));
    QTest::keyClick(&dialog, Qt::Key_Return);  // OK is the default button
  });
  // The include line keeps its split form, so "iphone, 13" comes back as "iphone 13" ahead of the
  // edited lines.
  EXPECT_EQ(RunSearchAssistant(nullptr, QStringLiteral("iphone, 13"), nullptr),
            std::optional<QString>(QStringLiteral("iphone 13 -\"nur abholung\" -defekt (\"Typ 1\",Brezel)")));
}

TEST_F(SearchAssistantDialog, CancelLeavesTheKeywordsAlone) {
  WhenAssistantOpens([](TFrmSearchAssistant& dialog) {
    Line(dialog, "EdtInclude")->setText(QStringLiteral("anders"));
    Button(dialog, "BtnCancel")->click();
  });
  // Cancelling returns no value even though a line was changed.
  EXPECT_EQ(RunSearchAssistant(nullptr, QStringLiteral("tisch"), nullptr), std::nullopt);
}

TEST_F(SearchAssistantDialog, HelpOpensTheManualAtTheAssistantsTopic) {
  int topic = 0;
  bool overTheAssistant = false;
  WhenAssistantOpens([](TFrmSearchAssistant& dialog) {
    Button(dialog, "BtnHelp")->click();
    EXPECT_TRUE(dialog.isVisible());  // help leaves the dialog open
    dialog.reject();
  });
  // The third argument is the help callback. It receives the parent window and a context number,
  // which the test records.
  RunSearchAssistant(nullptr, QString(), [&](QWidget* parent, int context) {
    overTheAssistant = qobject_cast<TFrmSearchAssistant*>(parent) != nullptr;
    topic = context;
  });
  // The help callback must have been called with context 21 and the assistant as its parent.
  EXPECT_EQ(topic, 21);
  EXPECT_TRUE(overTheAssistant);
}

TEST_F(SearchAssistantDialog, HasFixedSizeCaptionAndGroups) {
  TFrmSearchAssistant dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Suchbegriffs-Assistent");
  // A fixed-size dialog has equal minimum and maximum sizes.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  QStringList captions;
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) captions << group->title();
  // Captions are compared in the order findChildren returns them, which follows the groups' child
  // order.
  EXPECT_EQ(captions, QStringList({"Einzuschließende Suchbegriffe", "Auszuschließende Suchbegriffe",
                                   "Unterschiedliche Schreibweisen", "Hinweise zur Eingabe"}));
  QStringList texts;
  for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Kinder* für Kinderwagen, Kinderbuch und Kinderrad"));
  EXPECT_TRUE(texts.contains("angegebenen Reihenfolge vorkommen sollen, z.B. \"VW Käfer\""));
  EXPECT_EQ(Button(dialog, "BtnHelp")->text(), "Hilfe");
  EXPECT_TRUE(Button(dialog, "BtnOK")->isDefault());
}

}  // namespace
