// The program's message dialogs over QMessageBox.
//
//   TaskDialog::Show(this, {TTaskKind::Error, "Die Datei fehlt", "..."});   // OK button
//   if (TaskDialog::Ask(this, {TTaskKind::Confirmation, "Löschen?", ""})) ... // "Ja"/"Nein"
//
// The headline is the main text, the text the informative text; the kind sets the icon and the
// window title ("Warnung", "Fehler", "Informationen", "Bestätigen"). The engine (TSearchRun and
// friends) reaches the same dialogs through TTaskDialogPresenter.
//
// Tests create a TScriptedTaskDialogs: while it lives no dialog is shown, every message is
// recorded and questions are answered from its list in order.
#pragma once

#include <QList>

#include "shell/task_message.h"

class QWidget;

class TaskDialog {
 public:
  static void Show(QWidget* parent, const TTaskMessage& message);
  // true for "Ja".
  static bool Ask(QWidget* parent, const TTaskMessage& question);
};

// Shows the engine's messages as task dialogs over the given window.
class TTaskDialogPresenter : public TTaskPresenter {
 public:
  explicit TTaskDialogPresenter(QWidget* parent = nullptr);
  void Show(const TTaskMessage& message) override;
  bool Ask(const TTaskMessage& question) override;

 private:
  QWidget* Parent;
};

// Replaces the dialogs for tests while an instance lives. A question beyond the list of answers
// is answered "Nein" and counted, so a test can fail on it.
class TScriptedTaskDialogs {
 public:
  explicit TScriptedTaskDialogs(QList<bool> answers = {});
  ~TScriptedTaskDialogs();
  TScriptedTaskDialogs(const TScriptedTaskDialogs&) = delete;
  TScriptedTaskDialogs& operator=(const TScriptedTaskDialogs&) = delete;

  const QList<TTaskMessage>& Messages() const;
  int UnansweredQuestions() const;

 private:
  friend class TaskDialog;
  void Record(const TTaskMessage& message);
  bool Answer(const TTaskMessage& question);

  QList<bool> Answers;
  qsizetype NextAnswer = 0;
  QList<TTaskMessage> Recorded;
  int Unanswered = 0;
  TScriptedTaskDialogs* Previous = nullptr;
};
