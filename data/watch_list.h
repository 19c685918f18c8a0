// What the lists of watched searches show of each search – the saved-search dialog and
// virelo-cli watch list say the same: the state of its last run in words, when that was, and how
// many of the listings it found are not yet looked at.
//
//   const QHash<QString, TWatchListEntry> entries = ReadWatchList(TWatchStore(db), ids);
//   const TWatchListEntry entry = entries.value(id);
//   show(WatchStateText(watched, entry.State, true), entry.State.LastRun, entry.Unlooked);
#pragma once

#include <QHash>
#include <QStringList>

#include "data/watch_store.h"

struct TWatchListEntry {
  TWatchState State;  // as the agent left it; its defaults before the first run
  int Unlooked = 0;   // listings found and not yet looked at
};

// The state in words: nothing for a search that is not watched, "Zugang fehlt" when the eBay
// keys are missing, "Noch nicht gelaufen" before the first run, else the last run's state: "OK"
// or the failure's text.
QString WatchStateText(bool watched, const TWatchState& state, bool keysPresent);

// The entries of the saved searches with these Ids (one with the defaults where the agent has not
// run the search yet), read in two queries however many there are. Throws TDatabaseError.
QHash<QString, TWatchListEntry> ReadWatchList(const TWatchStore& store, const QStringList& searchIds);
