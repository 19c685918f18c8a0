/*
 * Maps each task-message kind to its German window title.
 */
#include "shell/task_message.h"

QString TaskTitle(TTaskKind kind) {
  switch (kind) {
    case TTaskKind::Warning: return QStringLiteral("Warnung");
    case TTaskKind::Error: return QStringLiteral("Fehler");
    case TTaskKind::Information: return QStringLiteral("Informationen");
    case TTaskKind::Confirmation: return QStringLiteral("Bestätigen");
  }
  // Reached only for a value outside the enumerators, and gives an empty title.
  return {};
}
