// The category cache: loading Categories.bin, path lookups, and a whole refresh from a local
// sandbox (both GetCategories calls over HTTP, the tree read and stored).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <httplib.h>

#include <thread>
#include <chrono>
#include <string>

#include "categories/category_refresh.h"
#include "data/categories_bin.h"
#include "data/category_table.h"
#include "data/dm_database.h"
#include "ebaykit/xeno_completion_queue.h"
#include "sandbox/service/sandbox_service.h"
#include "shell/project_globals.h"

namespace {

// A tree of `rows` categories shaped like eBay's: 40 top-level categories, then levels of growing
// width down to level 5, each category below one of the level above.
TCategoryTable Tree(int rows) {
  static constexpr int kLevelStarts[] = {0, 40, 440, 3440, 13440};
  TCategoryTable t;
  for (int i = 0; i < rows; ++i) {
    int level = 1;
    while (level < 5 && i >= kLevelStarts[level]) ++level;
    const int above = level == 1 ? i : kLevelStarts[level - 2] + (i - kLevelStarts[level - 1]) %
                                                                     (kLevelStarts[level - 1] - kLevelStarts[level - 2]);
    t.Append({std::to_string(10000 + i), std::to_string(10000 + above), "Kategorie Nummer " + std::to_string(i),
              level == 5 ? "Y" : "N", static_cast<int16_t>(level)});
  }
  return t;
}

void BM_LoadCategoriesBin35k(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string file = (dir.path() + "/Categories.bin").toStdString();
  SaveCategoriesBin(file, Tree(35000));
  for (auto _ : state) {
    TCategoryTable table;
    std::string error;
    if (!LoadCategoriesBin(file, table, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(table.Count());
  }
}
BENCHMARK(BM_LoadCategoriesBin35k)->Unit(benchmark::kMillisecond);

// 10,000 path lookups in a cache of 35,000 categories.
void BM_CategoryPath35k(benchmark::State& state) {
  const TCategoryTable table = Tree(35000);
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < 10000; ++i) total += table.GetCategoryPath(std::to_string(10000 + (i * 7) % 35000)).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_CategoryPath35k)->Unit(benchmark::kMillisecond);

class TSilentPresenter : public TTaskPresenter {
 public:
  void Show(const TTaskMessage&) override {}
  bool Ask(const TTaskMessage&) override { return true; }
};

// The sandbox's two GetCategories answers for a tree of 20,000 categories, fetched once.
struct TCategoryAnswers {
  std::string Summary, Tree;
};

TCategoryAnswers FetchAnswers(TDMDB& dm) {
  sandbox::ServiceOptions options;
  options.Categories = 20000;
  options.Listings = 10;
  sandbox::SandboxService service(options);
  service.Start();
  TeBaySession& session = dm.eBaySession;
  session.SetTradingUrl(service.BaseUrl() + "/ws/api.dll");
  TeBayTrading& trading = dm.eBayTrading;
  TCategoryAnswers answers;
  trading.GetCategories().Request()->CategorySiteID()->SetValue("77");
  trading.Call();
  answers.Summary = trading.HTTTPResponse();
  trading.GetCategories().Request()->DetailLevel()->New()->set_ReturnAll();
  trading.Call();
  answers.Tree = trading.HTTTPResponse();
  service.Stop();
  return answers;
}

// The refresh against a local server that hands out the two prepared answers: both calls over
// HTTP, the 20,000 categories read and stored in the cache.
void BM_RefreshFromSandbox20k(benchmark::State& state) {
  QTemporaryDir dir;
  SetIniFileName(dir.path() + "/Virelo.ini");
  qputenv("VIRELO_EBAY_BASE_URL", "http://127.0.0.1:1");
  TSilentPresenter presenter;
  TDMDB dm(presenter);
  const TCategoryAnswers answers = FetchAnswers(dm);
  httplib::Server server;
  server.Post("/ws/api.dll", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body.find("ReturnAll") == std::string::npos ? answers.Summary : answers.Tree, "text/xml");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  dm.eBaySession.SetTradingUrl("http://127.0.0.1:" + std::to_string(port) + "/ws/api.dll");
  for (auto _ : state) {
    dm.CategoryUpdateTime = 0;  // every round fetches the whole tree
    bool done = false;
    TCategoryRefresh refresh(dm, {nullptr, nullptr, [&](TRefreshOutcome) { done = true; }});
    refresh.Start();
    while (!done) XenoWaitForCompletions(std::chrono::milliseconds(1));
    if (dm.QryCategories.Count() != 20000) state.SkipWithError("tree not stored");
  }
  server.stop();
  listener.join();
}
BENCHMARK(BM_RefreshFromSandbox20k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
