/*
 * Tests the task dialog wrapper in two ways. With real message boxes, a polling timer reads each
 * box's title, texts, icon and button labels and clicks a chosen button. With
 * TScriptedTaskDialogs, each shown or asked message is recorded and prepared answers are handed
 * out. Parameter tables map each task kind to its German title and icon, and each answer button to
 * the bool that Ask returns. The scripted tests check recording order, the answer to an unscripted
 * question, and that a nested script takes over and then hands control back.
 */
#include "shell/ui/task_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "../../search/qstring_printer.h"

namespace {

// What a shown message box looked like.
struct SeenBox {
  QString title, text, informative;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Button labels have their '&' mnemonic markers stripped and keep the order of box->buttons().
  QStringList buttons;
};

// Waits for the modal message box, notes what it shows and presses the button with `press`.
void InspectNextBox(SeenBox* seen, const QString& press) {
  // The timer is started before Show or Ask blocks in its modal loop. Its timeouts run inside that
  // nested loop, so polling every 5 ms is how the test reaches a box that exists only while the
  // call blocks.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, seen, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Until a message box is the active modal widget, the tick does nothing and polling goes on.
    // Once one is found, the timer stops and deletes itself, so it handles just this one box.
    if (!box) return;
    timer->stop();
    timer->deleteLater();
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->informative = box->informativeText();
    seen->icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
      QString label = button->text();
      // QString::remove changes label in place, so the comparison with press below also sees the
      // stripped text; for example "&Ja" becomes "Ja".
      seen->buttons.append(label.remove('&'));
      if (label == press) button->click();
    }
  });
  timer->start();
}

struct KindCase {
  const char* name;
  TTaskKind kind;
  const char* title;
  QMessageBox::Icon icon;
};

class ShownBox : public ::testing::TestWithParam<KindCase> {};

TEST_P(ShownBox, HasTheTitleAndIconOfItsKind) {
  const KindCase& c = GetParam();
  SeenBox seen;
  InspectNextBox(&seen, "OK");
  // Show returns only after the timer has pressed OK, so seen is fully filled when the
  // expectations below run.
  TaskDialog::Show(nullptr, {c.kind, "Die Überschrift", "Der Text darunter"});
  EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
  EXPECT_EQ(seen.icon, c.icon);
  EXPECT_EQ(seen.text, "Die Überschrift");
  EXPECT_EQ(seen.informative, "Der Text darunter");
  EXPECT_EQ(seen.buttons, QStringList{"OK"});
}

// Each kind gets its German window title, and Confirmation is shown with the Question icon; the
// last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShownBox,
    ::testing::Values(KindCase{"Warning", TTaskKind::Warning, "Warnung", QMessageBox::Warning},
                      KindCase{"Error", TTaskKind::Error, "Fehler", QMessageBox::Critical},
                      KindCase{"Information", TTaskKind::Information, "Informationen",
                               QMessageBox::Information},
                      KindCase{"Confirmation", TTaskKind::Confirmation, "Bestätigen",
                               QMessageBox::Question}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* name;
  const char* press;
  bool expected;
};

class AskedBox : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AskedBox, OffersJaAndNeinAndReturnsTheChoice) {
  const AnswerCase& c = GetParam();
  SeenBox seen;
  InspectNextBox(&seen, c.press);
  // The question has an empty informative text. Pressing "Ja" must make Ask return true, and
  // pressing "Nein" must make it return false.
  const bool answer = TaskDialog::Ask(nullptr, {TTaskKind::Confirmation, "Wirklich löschen?", ""});
  EXPECT_EQ(answer, c.expected);
  EXPECT_EQ(seen.buttons, (QStringList{"Ja", "Nein"}));
  EXPECT_EQ(seen.informative, "");
}

INSTANTIATE_TEST_SUITE_P(Answers, AskedBox,
                         ::testing::Values(AnswerCase{"Ja", "Ja", true},
                                           AnswerCase{"Nein", "Nein", false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           return std::string(info.param.name);
                         });

// The script holds the answers {true, false}. The first Ask, made through the presenter, takes
// true; the second, made through the static TaskDialog::Ask, takes false. All three calls, Show
// included, land in one message list in call order, so index 2 is the second question.
TEST(ScriptedTaskDialogs, RecordsMessagesAndAnswersInOrder) {
  TScriptedTaskDialogs script({true, false});
  TTaskDialogPresenter presenter;
  presenter.Show({TTaskKind::Error, "Fehler eins", "Text"});
  EXPECT_TRUE(presenter.Ask({TTaskKind::Confirmation, "Erste Frage", ""}));
  EXPECT_FALSE(TaskDialog::Ask(nullptr, {TTaskKind::Confirmation, "Zweite Frage", ""}));
  ASSERT_EQ(script.Messages().size(), 3);
  EXPECT_EQ(script.Messages()[0].Headline, "Fehler eins");
  EXPECT_EQ(script.Messages()[0].Kind, TTaskKind::Error);
  EXPECT_EQ(script.Messages()[2].Headline, "Zweite Frage");
  EXPECT_EQ(script.UnansweredQuestions(), 0);
}

// With no answers scripted, Ask returns false. The question is still recorded and is counted as
// unanswered.
TEST(ScriptedTaskDialogs, AnswersAnUnexpectedQuestionNeinAndCountsIt) {
  TScriptedTaskDialogs script;
  EXPECT_FALSE(TaskDialog::Ask(nullptr, {TTaskKind::Warning, "Unerwartet?", ""}));
  EXPECT_EQ(script.UnansweredQuestions(), 1);
  ASSERT_EQ(script.Messages().size(), 1);
  EXPECT_EQ(script.Messages()[0].Headline, "Unerwartet?");
}

// While the inner script lives, it takes the Show. After the inner script is destroyed, the Ask
// goes to the outer script, which answers true and records only that one message.
TEST(ScriptedTaskDialogs, AnInnerScriptHandsBackToTheOuterOne) {
  TScriptedTaskDialogs outer({true});
  {
    TScriptedTaskDialogs inner;
    TaskDialog::Show(nullptr, {TTaskKind::Information, "Innen", ""});
    EXPECT_EQ(inner.Messages().size(), 1);
  }
  EXPECT_TRUE(TaskDialog::Ask(nullptr, {TTaskKind::Confirmation, "Außen", ""}));
  EXPECT_EQ(outer.Messages().size(), 1);
}

}  // namespace
