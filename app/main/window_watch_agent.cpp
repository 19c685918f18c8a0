#include "app/main/window_watch_agent.h"

#include "data/dm_database.h"

TWindowWatchAgent::TWindowWatchAgent(TDMDB& dm, std::function<TWatchSettings()> settings,
                                     std::function<void(const TNewListingsNotice&)> notify, QObject* parent)
    : QObject(parent), FDM(dm), FSettings(std::move(settings)), FNotify(std::move(notify)) {
  connect(&FTimer, &QTimer::timeout, this, [this] {
    FTimer.setInterval(FIntervalMs);
    RunNow();
  });
}

TWindowWatchAgent::~TWindowWatchAgent() { Stop(); }

void TWindowWatchAgent::ApplyOptions(const TWatchOptions& options) {
  const int interval = options.IntervalMinutes * 60 * 1000;
  FIntervalMs = interval;
  if (!options.Enabled) {
    FTimer.stop();
  } else {
    // The first tick comes soon after the start; later ones at the interval.
    FTimer.start(FRanOnce ? interval : std::min(interval, kFirstRunDelayMs));
  }
  if (OnChanged) OnChanged();
}

bool TWindowWatchAgent::RunNow() {
  if (Running()) return false;
  FAgent.reset();  // the jobs of the last run
  FNew.clear();
  FFailures.clear();
  TWatchSettings settings = FSettings();
  // The window's token serves the user's searches and the agent alike; new keys drop it.
  settings.ApplicationToken = &FDM.eBayBrowse.ApplicationToken();
  FAgent = std::make_unique<TWatchAgent>(FDM.Database, FDM.CategoryLookup(), std::move(settings));
  FAgent->OnNewListing = [this](const TWatchedSearch& search, const TResultRow& row) { FNew[search.Id].push_back(row); };
  FAgent->OnSearchDone = [this](const TWatchedSearch& search, const TWatchJob& job) { SearchDone(search, job); };
  FAgent->OnRunDone = [this](const TWatchRunSummary&) { RunDone(); };
  FRanOnce = true;
  try {
    if (FAgent->Start()) return true;
  } catch (const TDatabaseError& error) {
    // The database of the saved searches cannot be read now; the next interval tries again.
    WriteLog(llError, QStringLiteral("Suchagent: %1").arg(error.Message()));
    FFailures << error.Message();
  }
  if (OnChanged) OnChanged();
  return false;
}

void TWindowWatchAgent::SearchDone(const TWatchedSearch& search, const TWatchJob& job) {
  if (job.Failed()) FFailures << QStringLiteral("%1: %2").arg(search.Txt, job.StateText());
  const auto found = FNew.find(search.Id);
  if (found == FNew.end() || found->second.empty()) return;
  if (FNotify) FNotify(NewListingsNotice(search.Txt, found->second));
  FNew.erase(found);
}

void TWindowWatchAgent::RunDone() {
  if (OnChanged) OnChanged();
}

void TWindowWatchAgent::Stop() {
  if (FAgent) FAgent->Abort();
}

int TWindowWatchAgent::UnlookedCount() const {
  try {
    return TWatchStore(FDM.Database).UnlookedCount();
  } catch (const TDatabaseError&) {
    return 0;
  }
}
