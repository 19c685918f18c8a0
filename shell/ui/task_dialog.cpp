/*
 * Shows the program's messages as modal QMessageBox dialogs, or hands them to a test's
 * TScriptedTaskDialogs while one lives. Show and Ask first look at the file-wide Scripted pointer;
 * when it is set, the message goes to Record or Answer and no box appears. Otherwise Fill sets the
 * icon, title, enlarged bold headline and informative text, and each call adds its own buttons.
 * Scripted instances nest like a stack: each constructor keeps the previous pointer and the
 * destructor puts it back, so they must end in the reverse order of their creation.
 */
#include "shell/ui/task_dialog.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// The answerer of the innermost living TScriptedTaskDialogs (GUI thread only).
TScriptedTaskDialogs* Scripted = nullptr;

// Maps each kind to a standard icon; the trailing return covers a value outside the enumerators.
QMessageBox::Icon IconOf(TTaskKind kind) {
  switch (kind) {
    case TTaskKind::Warning: return QMessageBox::Warning;
    case TTaskKind::Error: return QMessageBox::Critical;
    case TTaskKind::Information: return QMessageBox::Information;
    case TTaskKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// The widest line of a text broken by hand, so that the box keeps those breaks as they stand.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  // Each hand-made break gives its own line, and only the widest counts; for "Kurz\nLängere Zeile"
  // the width is that of the second line.
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest + 2 * metrics.averageCharWidth();  // room for the label's rounding
}

void Fill(QMessageBox& box, const TTaskMessage& message) {
  box.setIcon(IconOf(message.Kind));
  box.setWindowTitle(TaskTitle(message.Kind));
  box.setTextFormat(Qt::PlainText);
  box.setText(message.Headline);
  // qt_msgbox_label is QMessageBox's object name for the main text label; when it is not found,
  // the headline keeps the default font and width.
  if (auto* headline = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    QFont font = headline->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    headline->setFont(font);
    // The minimum width stops the label from rewrapping the hand-made lines; the cap of 640 pixels
    // still lets a very long line wrap.
    headline->setMinimumWidth(std::min(WidestLine(QFontMetrics(font), message.Headline), 640));
  }
  // Without a text the box shows only the headline, and no informative label is set up.
  if (message.Text.isEmpty()) return;
  box.setInformativeText(message.Text);
  if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    // Plain text here as well, so characters that look like markup show as typed.
    text->setTextFormat(Qt::PlainText);
    text->setMinimumWidth(std::min(WidestLine(text->fontMetrics(), message.Text), 640));
  }
}

}  // namespace

void TaskDialog::Show(QWidget* parent, const TTaskMessage& message) {
  if (Scripted) {
    Scripted->Record(message);
    return;
  }
  QMessageBox box(parent);
  Fill(box, message);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  // Escape also ends on OK, so the box has only the one way out.
  box.setEscapeButton(ok);
  box.exec();
}

bool TaskDialog::Ask(QWidget* parent, const TTaskMessage& question) {
  if (Scripted) return Scripted->Answer(question);
  QMessageBox box(parent);
  Fill(box, question);
  QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  // "Ja" is the default and Escape answers "Nein"; any close other than clicking "Ja" gives false.
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

TTaskDialogPresenter::TTaskDialogPresenter(QWidget* parent) : Parent(parent) {}

void TTaskDialogPresenter::Show(const TTaskMessage& message) { TaskDialog::Show(Parent, message); }

bool TTaskDialogPresenter::Ask(const TTaskMessage& question) {
  return TaskDialog::Ask(Parent, question);
}

// Makes this instance the answerer and keeps the one that was active before in Previous.
TScriptedTaskDialogs::TScriptedTaskDialogs(QList<bool> answers)
    : Answers(std::move(answers)), Previous(Scripted) {
  Scripted = this;
}

TScriptedTaskDialogs::~TScriptedTaskDialogs() { Scripted = Previous; }

const QList<TTaskMessage>& TScriptedTaskDialogs::Messages() const { return Recorded; }

int TScriptedTaskDialogs::UnansweredQuestions() const { return Unanswered; }

void TScriptedTaskDialogs::Record(const TTaskMessage& message) { Recorded.append(message); }

// Questions go into the same list as messages, in call order. With answers {true}, the first Ask
// returns true; the second returns false and raises Unanswered to 1.
bool TScriptedTaskDialogs::Answer(const TTaskMessage& question) {
  Recorded.append(question);
  if (NextAnswer < Answers.size()) return Answers[NextAnswer++];
  ++Unanswered;
  return false;
}
