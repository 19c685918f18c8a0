// What the search agent keeps in the database beside the saved searches:
//
//   SeenListings  one row per watched search and listing it has met (search, item number, first
//                 seen, title, price, currency, end time, address, looked at); a row goes 30 days
//                 after the listing's end, so a listing that still runs is never new twice.
//   WatchStates   one row per watched search that ran: last run, state text, first run done.
//
// Several processes (the window and virelo-cli watch) may share the file: a listing is new for
// the one process whose insert created its row (RecordSeen answers true) and for no other.
//
//   TWatchStore store(db);
//   CheckAndCreateWatchTables(db);
//   if (!store.IsSeen(id, item) && store.RecordSeen(id, listing, now)) report(listing);
//   store.Prune(now);
//
// Times are stored as UTC in ISO 8601. Every failure throws TDatabaseError.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class TDatabase;

struct TSeenListing {
  QString SearchId;
  QString ItemId;
  QDateTime FirstSeen;
  QString Title;
  std::optional<double> Price;
  QString Currency;
  QDateTime EndTime;  // invalid when eBay named none
  QString Address;    // the listing's web address
  bool Looked = false;
};

struct TWatchState {
  QDateTime LastRun;  // invalid before the first run
  QString State;      // "OK" or the failure's text
  bool Recorded = false;  // the first run recorded what existed
};

struct TWatchedSearch {
  QString Id;
  QString Txt;
};

const QString& QryCreateSeenListings();
const QString& QryCreateWatchStates();
// Creates both tables when they are missing.
void CheckAndCreateWatchTables(TDatabase& db);

// How long a listing stays in SeenListings after its end.
inline constexpr int kSeenKeepDays = 30;

class TWatchStore {
 public:
  explicit TWatchStore(TDatabase& db) : FDb(db) {}

  bool IsSeen(const QString& searchId, const QString& itemId) const;
  // Inserts the listing unless the search has it already; true when this call inserted it.
  bool RecordSeen(const TSeenListing& listing);
  // RecordSeen for the listings of one page in one transaction (one write to the disk instead of
  // one per listing): for each listing whether this call inserted it. A failure throws and
  // records none of them.
  QList<bool> RecordSeenAll(const QList<TSeenListing>& listings);
  // Removes every listing that ended more than kSeenKeepDays before `now`; the number removed.
  int Prune(const QDateTime& now);

  // The listings not yet looked at, of every search (or of one), newest first.
  QList<TSeenListing> Unlooked(const QString& searchId = QString()) const;
  int UnlookedCount(const QString& searchId = QString()) const;
  // UnlookedCount of every search that has such listings, by search Id, in one query.
  QHash<QString, int> UnlookedCounts() const;
  void MarkLooked(const QString& searchId, const QString& itemId);

  TWatchState State(const QString& searchId) const;
  // State of every search the agent ran, by search Id, in one query.
  QHash<QString, TWatchState> States() const;
  void SetState(const QString& searchId, const TWatchState& state);

  // The saved searches marked "Beobachten", by name.
  QList<TWatchedSearch> WatchedSearches() const;
  // Marks or unmarks a saved search; false when no saved search has that Id.
  bool SetWatched(const QString& searchId, bool watched);
  // The name of every saved search by its Id.
  QMap<QString, QString> SearchNames() const;
  // The Ids of the saved searches with that name (several rows may share one).
  QStringList IdsNamed(const QString& name) const;

 private:
  TDatabase& FDb;
};
