// The search agent: one run over every watched saved search (or the one of a name), at most
// `ParallelRequests` searches side by side, each a TWatchJob on its own components. The
// outcome of each search is its state in WatchStates ("OK" or the failure's text, written to
// the log too); a failure never becomes a dialog and the next run simply tries again.
//
//   TWatchAgent agent(db, categories, settings);
//   agent.OnNewListing = [](const TWatchedSearch& s, const TResultRow& row) { ... };
//   agent.OnRunDone = [] { ... };
//   agent.Start();        // false when nothing is watched (OnRunDone is not called then)
//   // the calling thread's completion queue delivers the pages; the jobs end on their own
#pragma once

#include <QList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/core/watch_job.h"
#include "data/watch_budget_check.h"
#include "search/watch_budget.h"

class TDatabase;

struct TWatchRunSummary {
  int Searches = 0;
  int Failed = 0;
  int NewListings = 0;
  int DatabaseFailed = 0;  // searches the database stopped (a full disk): their records are missing
  bool AllFailed() const { return Searches > 0 && Failed == Searches; }
};

class TWatchAgent {
 public:
  TWatchAgent(TDatabase& db, const TCategoryLookup& categories, TWatchSettings settings);
  ~TWatchAgent();
  TWatchAgent(const TWatchAgent&) = delete;
  TWatchAgent& operator=(const TWatchAgent&) = delete;

  // Searches run side by side; from the settings' ParallelRequests (section eBaySession).
  int ParallelRequests;
  QString OnlyName;  // empty: every watched search

  std::function<void(const TWatchedSearch&, const TResultRow&)> OnNewListing;
  std::function<void(const TWatchedSearch&, const TWatchJob&)> OnSearchDone;
  std::function<void(const TWatchRunSummary&)> OnRunDone;

  bool Start();
  void Abort();
  bool Running() const { return FRunning; }
  const TWatchRunSummary& Summary() const { return FSummary; }
  TWatchStore& Store() { return FStore; }

 private:
  // The settings of this run's jobs, with the token they share.
  TWatchSettings JobSettings();
  void StartNext();
  void JobDone(TWatchJob& job);

  TDatabase& FDb;
  TWatchStore FStore;
  const TCategoryLookup& FCategories;
  TWatchSettings FSettings;
  // The token of the runs when the settings bring none, and a fingerprint of the keys it is for.
  TeBayApplicationToken FOwnToken;
  size_t FOwnTokenKeys = 0;
  std::vector<std::unique_ptr<TWatchJob>> FJobs;  // of this run; freed when the next run starts
  std::deque<TWatchJob*> FWaiting;
  int FActive = 0;
  bool FRunning = false;
  TWatchRunSummary FSummary;
};
