/*
 * Runs every watched saved search (or only the one named by OnlyName) as TWatchJob objects,
 * keeping at most ParallelRequests of them active. Start builds all jobs up front and queues them
 * in FWaiting. Each job's OnDone leads to JobDone, which frees an active place and calls StartNext
 * to start the next queued job. StartNext reports the run's summary once nothing is active or
 * waiting. All jobs share one store and, when the settings bring no token, the agent's own
 * application token.
 */
#include "app/core/watch_agent.h"

#include <QLocale>
#include <limits>

#include "data/database.h"
#include "data/live_query.h"
#include "data/search_record.h"
#include "data/session_config.h"
#include "shell/parallel_requests.h"

TWatchAgent::TWatchAgent(TDatabase& db, const TCategoryLookup& categories, TWatchSettings settings)
    : ParallelRequests(ReadParallelRequests(TkivIniFile(settings.IniFileName))),
      FDb(db),
      FStore(db),
      FCategories(categories),
      FSettings(std::move(settings)) {}

TWatchAgent::~TWatchAgent() {
  // The callbacks are cleared first so that jobs aborted below cannot reach back into this agent
  // through JobDone or the listing count.
  for (auto& job : FJobs) {
    job->OnDone = nullptr;
    job->OnNewListing = nullptr;
  }
  Abort();
}

bool TWatchAgent::Start() {
  // A second Start during a run returns true and leaves the run as it is.
  if (FRunning) return true;
  FJobs.clear();
  FWaiting.clear();
  FSummary = {};
  FStore.Prune(QDateTime::currentDateTimeUtc());
  const TWatchSettings settings = JobSettings();
  for (auto& [search, mask] : WatchedMasks(FDb, OnlyName)) {
    auto job = std::make_unique<TWatchJob>(FStore, search, mask, settings, FCategories);
    job->OnNewListing = [this](const TWatchedSearch& s, const TResultRow& row) {
      ++FSummary.NewListings;
      if (OnNewListing) OnNewListing(s, row);
    };
    job->OnDone = [this](TWatchJob& done) { JobDone(done); };
    FWaiting.push_back(job.get());
    FJobs.push_back(std::move(job));
  }
  FSummary.Searches = static_cast<int>(FJobs.size());
  // With nothing watched FRunning stays false, so OnRunDone is never called for this run.
  if (FJobs.empty()) return false;
  FRunning = true;
  StartNext();
  return true;
}

TWatchSettings TWatchAgent::JobSettings() {
  TWatchSettings settings = FSettings;
  // A token brought by the settings is used as is; the key check below applies only to the agent's
  // own token.
  if (settings.ApplicationToken) return settings;
  // The agent's own token outlives a run; keys changed in the settings meanwhile get a new one.
  TeBaySession keys;
  ConfigureSession(keys, FSettings.IniFileName);
  // AppID, CertID and the identity address are joined with newlines and hashed; a change in any of
  // them invalidates the agent's token before it is handed on.
  const size_t fingerprint = std::hash<std::string>{}(keys.AppID() + '\n' + keys.CertID() + '\n' + keys.IdentityUrl());
  if (fingerprint != FOwnTokenKeys) FOwnToken.Invalidate();
  FOwnTokenKeys = fingerprint;
  settings.ApplicationToken = &FOwnToken;
  return settings;
}

void TWatchAgent::StartNext() {
  // std::max makes a setting of 0 or below still run one job at a time.
  while (!FWaiting.empty() && FActive < std::max(1, ParallelRequests)) {
    TWatchJob* job = FWaiting.front();
    FWaiting.pop_front();
    ++FActive;
    // FActive is raised before Start because a job that finishes at once calls JobDone from inside
    // Start, which lowers it again and re-enters StartNext.
    job->Start();  // may finish at once (a mask that is not valid, no keys)
  }
  // The FRunning test makes OnRunDone fire once even when a nested StartNext reaches this point
  // first.
  if (FActive == 0 && FWaiting.empty() && FRunning) {
    FRunning = false;
    if (OnRunDone) OnRunDone(FSummary);
  }
}

void TWatchAgent::JobDone(TWatchJob& job) {
  --FActive;
  if (job.Failed()) ++FSummary.Failed;
  if (job.DatabaseFailed()) ++FSummary.DatabaseFailed;
  if (OnSearchDone) OnSearchDone(job.Search(), job);
  StartNext();
}

void TWatchAgent::Abort() {
  // The queue is emptied first, so jobs that end while being aborted cannot make StartNext start
  // waiting ones.
  FWaiting.clear();
  for (auto& job : FJobs)
    if (job->Running()) job->Abort();
}
