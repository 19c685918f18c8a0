// A message for the user as the program's task dialogs show it: a short headline, an optional
// text and a kind that sets the icon and the window title. Windows show it through TaskDialog;
// programs without windows present it their own way.
#pragma once

#include <QString>

enum class TTaskKind { Warning, Error, Information, Confirmation };

struct TTaskMessage {
  TTaskKind Kind = TTaskKind::Information;
  QString Headline;
  QString Text;
};

// "Warnung", "Fehler", "Informationen" or "Bestätigen".
QString TaskTitle(TTaskKind kind);

// Shows messages and asks yes/no questions.
class TTaskPresenter {
 public:
  virtual ~TTaskPresenter() = default;
  virtual void Show(const TTaskMessage& message) = 0;
  // true for Yes.
  virtual bool Ask(const TTaskMessage& question) = 0;
};
