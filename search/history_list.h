// The drop-down history of the search mask's three text boxes (keywords, sellers, excluded
// sellers): the most recent text first, the clearing entry always last.
#pragma once

#include <QString>
#include <QStringList>

// The last entry of every history list; choosing it offers to empty the list.
inline const QString kClearHistoryEntry = QStringLiteral("[Einträge löschen]");

// Records a searched text: a text not yet in the list is inserted as the first entry, one already
// there moves to the first place. The clearing entry stays (or is put) last and is never recorded
// as a text of its own; an empty text changes nothing.
void UpdateHistoryList(QStringList& items, const QString& text);
