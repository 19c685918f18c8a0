// The search agent checking 20 watched searches that find nothing new (one call each) against a
// local sandbox that answers every call after 200 ms, as eBay's servers do: one search after the
// other and side by side (6 is the setting's default). Every search ran once before the timing
// (its first run records, and the agent fetches eBay's token).
#include <benchmark/benchmark.h>

#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "app/core/watch_agent.h"
#include "data/dm_database.h"
#include "data/search_record.h"
#include "ebaykit/xeno_completion_queue.h"
#include "sandbox/service/sandbox_service.h"
#include "search/countries.h"
#include "shell/project_globals.h"

namespace {

class TQuietPresenter : public TTaskPresenter {
 public:
  void Show(const TTaskMessage&) override {}
  bool Ask(const TTaskMessage&) override { return true; }
};

constexpr int kWatched = 20;

struct TWatchedSlowEbay {
  QTemporaryDir Folder;
  sandbox::SandboxService Service;
  TQuietPresenter Presenter;
  std::unique_ptr<TDMDB> DM;

  TWatchedSlowEbay() : Service(Options()) {
    Service.Start();
    qputenv("VIRELO_EBAY_BASE_URL", Service.BaseUrl().c_str());
    SetIniFileName(Folder.path() + "/Virelo.ini");
    DM = std::make_unique<TDMDB>(Presenter);
    DM->StartDatabase(Folder.path());
    const char* words[] = {"kinderwagen", "fahrrad", "lampe", "tisch", "stuhl"};
    for (int i = 0; i < kWatched; ++i) {
      TSearchMask mask;
      mask.CountryText = CountryLabel(0);
      mask.SearchText = QString::fromLatin1(words[i % 5]);
      SaveSearchToRecord(DM->QrySearches, mask, false, QStringLiteral("Suche %1").arg(i));
      TWatchStore(DM->Database).SetWatched(DM->QrySearches.Value(QStringLiteral("Id")).toString(), true);
    }
  }
  ~TWatchedSlowEbay() {
    DM.reset();
    Service.Stop();
  }
  static sandbox::ServiceOptions Options() {
    sandbox::ServiceOptions o;
    o.Listings = 3000;
    o.Categories = 300;
    o.Faults.DelayMs = 200;
    return o;
  }
};

// One agent for every run, as the window's timer and `virelo-cli watch` keep theirs.
TWatchRunSummary Run(TWatchAgent& agent) {
  agent.Start();
  while (agent.Running()) XenoWaitForCompletions(std::chrono::milliseconds(5));
  return agent.Summary();
}

void BM_CheckTwentyWatchedSearches(benchmark::State& state) {
  TWatchedSlowEbay ebay;
  TWatchAgent agent(ebay.DM->Database, ebay.DM->CategoryLookup(), {IniFileName(), TSearchApi::Browse, {}});
  agent.ParallelRequests = static_cast<int>(state.range(0));
  Run(agent);  // the first run records what exists
  TWatchRunSummary summary;
  for (auto _ : state) summary = Run(agent);
  state.counters["searches"] = summary.Searches;
  state.counters["failed"] = summary.Failed;
  state.counters["new"] = summary.NewListings;
}
// Searches at once.
BENCHMARK(BM_CheckTwentyWatchedSearches)->ArgName("parallel")->Arg(1)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
