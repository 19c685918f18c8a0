/*
 * Keeps a recent-first text history with the clearing entry pinned to the end.
 */
#include "search/history_list.h"

void UpdateHistoryList(QStringList& items, const QString& text) {
  if (text.isEmpty() || text == kClearHistoryEntry) return;
  items.removeAll(text);
  items.removeAll(kClearHistoryEntry);
  items.prepend(text);
  items.append(kClearHistoryEntry);
}
