// The commands of the main window: one QAction each, named like the command, with its caption,
// hint (status tip and tool tip), shortcut, start state and toggle flag. The ribbon's buttons and
// the mask's two small buttons show these actions; handlers are connected by the window.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QObject;

struct TMainActionDef {
  const char* Name;      // object name, e.g. "ActSearch"
  QString Caption;       // empty for the two small mask buttons
  QString Hint;
  QKeySequence Shortcut;
  bool Enabled;          // state when the window opens
  bool Toggle;           // flips its own ticked state before its handler runs
  const char* Icon;      // base name of its icon in the resources
};

// The whole command table in its order.
const QList<TMainActionDef>& MainActionDefs();

// Creates every action of the table as a child of `owner`.
QList<QAction*> CreateMainActions(QObject* owner);
