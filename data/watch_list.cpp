/*
 * Builds the per-search entries for the watch lists from the store's states and unlooked counts,
 * and puts a search's state into words.
 */
#include "data/watch_list.h"

QString WatchStateText(bool watched, const TWatchState& state, bool keysPresent) {
  if (!watched) return {};
  if (!keysPresent) return QStringLiteral("Zugang fehlt");
  if (!state.LastRun.isValid()) return QStringLiteral("Noch nicht gelaufen");
  return state.State;
}

QHash<QString, TWatchListEntry> ReadWatchList(const TWatchStore& store, const QStringList& searchIds) {
  const QHash<QString, TWatchState> states = store.States();
  const QHash<QString, int> unlooked = store.UnlookedCounts();
  QHash<QString, TWatchListEntry> entries;
  // An Id the agent never ran gets a default state, and one with nothing unlooked gets 0.
  // Duplicate Ids collapse into one entry.
  for (const QString& id : searchIds) entries.insert(id, {states.value(id), unlooked.value(id)});
  return entries;
}
