// Searches of 10,000 listings against a local sandbox that answers every call after 200 ms, as
// eBay's servers do: one page after the other and side by side, and how long "Abbrechen" takes
// while pages are fetched side by side (every running call ends before it returns).
#include <benchmark/benchmark.h>

#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "app/core/search_run.h"
#include "data/dm_database.h"
#include "ebaykit/xeno_completion_queue.h"
#include "sandbox/service/sandbox_service.h"
#include "search/countries.h"
#include "shell/project_globals.h"

namespace {

class TYesPresenter : public TTaskPresenter {
 public:
  void Show(const TTaskMessage&) override {}
  bool Ask(const TTaskMessage&) override { return true; }
};

// A sandbox with 12,000 listings answering after 200 ms, and a search run of the program on it.
struct TSlowEbay {
  QTemporaryDir Folder;
  sandbox::SandboxService Service;
  TYesPresenter Presenter;
  std::unique_ptr<TDMDB> DM;
  std::unique_ptr<TSearchRun> Run;
  TSearchMask Mask;
  int PagesRead = 0;

  TSlowEbay() : Service(Options()) {
    Service.Start();
    qputenv("VIRELO_EBAY_BASE_URL", Service.BaseUrl().c_str());
    SetIniFileName(Folder.path() + "/Virelo.ini");
    DM = std::make_unique<TDMDB>(Presenter);
    TSearchRun::THooks hooks;
    hooks.ReadMask = [this] { return Mask; };
    hooks.SetProgress = [this](int position, const QString&) { PagesRead = position; };
    Run = std::make_unique<TSearchRun>(*DM, hooks, QLocale(QLocale::German, QLocale::Germany));
    Mask.SearchText = QStringLiteral("-zzqxj");  // every listing
    Mask.CountryText = CountryLabel(0);
  }
  ~TSlowEbay() {
    Run.reset();
    DM.reset();
    Service.Stop();
  }
  static sandbox::ServiceOptions Options() {
    sandbox::ServiceOptions o;
    o.Listings = 12000;
    o.Categories = 300;
    o.Faults.DelayMs = 200;
    return o;
  }
  template <class Pred>
  void PumpUntil(Pred done) {
    while (!done()) XenoWaitForCompletions(std::chrono::milliseconds(5));
  }
};

void BM_SearchTenThousand(benchmark::State& state) {
  TSlowEbay ebay;
  ebay.Run->Api = state.range(0) == 0 ? TSearchApi::Finding : TSearchApi::Browse;
  ebay.Run->ParallelRequests = static_cast<int>(state.range(1));
  for (auto _ : state) {
    ebay.Run->ActSearchExecute();
    ebay.PumpUntil([&] { return !ebay.Run->IsRunning(); });
  }
  state.counters["listings"] = static_cast<double>(ebay.DM->QryResults.Count());
  state.counters["pages"] = ebay.PagesRead;
}
// Finding (0) or Browse (1); calls at once.
BENCHMARK(BM_SearchTenThousand)
    ->ArgNames({"browse", "parallel"})
    ->Args({0, 1})
    ->Args({0, 6})
    ->Args({1, 1})
    ->Args({1, 6})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// From "Abbrechen" until every call has ended, while six pages are on their way.
void BM_CancelDuringParallelPaging(benchmark::State& state) {
  TSlowEbay ebay;
  ebay.Run->Api = state.range(0) == 0 ? TSearchApi::Finding : TSearchApi::Browse;
  ebay.Run->ParallelRequests = kDefaultParallelRequests;
  int stillBusy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ebay.Run->ActSearchExecute();
    ebay.PumpUntil([&] { return ebay.PagesRead >= 1 && TeBay::BusyCount() >= kDefaultParallelRequests; });
    state.ResumeTiming();
    ebay.Run->ActCancelExecute();
    stillBusy += TeBay::BusyCount();
  }
  state.counters["busy_after"] = stillBusy;
}
BENCHMARK(BM_CancelDuringParallelPaging)->ArgName("browse")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
