// The main window: creating and showing it on a full data folder, and a search of 10,000
// listings through the window from F7 to "Artikel gefunden" against a local sandbox.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>

#include "app/main/frm_main.h"
#include "data/categories_bin.h"
#include "ebaykit/xeno_completion_queue.h"
#include "sandbox/service/sandbox_service.h"
#include "shell/project_globals.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "virelo-window-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return new QApplication(argc, argv);
  }();
  return *app;
}

// 40 top-level categories, each with its share of the rest one level below.
TCategoryTable CategoryTree(int rows) {
  TCategoryTable table;
  for (int i = 0; i < rows; ++i) {
    const bool top = i < 40;
    table.Append({std::to_string(50000 + i), std::to_string(50000 + (top ? i : i % 40)),
                  "Kategorie " + std::to_string(i), top ? "N" : "Y", static_cast<int16_t>(top ? 1 : 2)});
  }
  return table;
}

template <class Pred>
void PumpUntil(Pred done) {
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    XenoWaitForCompletions(std::chrono::milliseconds(1));
  }
}

void BM_MainWindowStartup(benchmark::State& state) {
  App();
  QTemporaryDir folder;
  SetIniFileName(folder.path() + QStringLiteral("/Virelo.ini"));
  SaveCategoriesBin((folder.path() + QStringLiteral("/Categories.bin")).toStdString(), CategoryTree(35000));
  // Saved searches: the database of 1,000 rows is added here once the saved-search table exists.
  for (auto _ : state) {
    auto window = std::make_unique<TFrmMain>();
    window->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.get());
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchThroughWindow9900(benchmark::State& state) {
  App();
  QTemporaryDir folder;
  SetIniFileName(folder.path() + QStringLiteral("/Virelo.ini"));
  sandbox::ServiceOptions options;
  options.Listings = 9900;  // 99 pages: no question about the limit of 10,000
  options.Categories = 200;
  sandbox::SandboxService service(options);
  service.Start();
  qputenv("VIRELO_EBAY_BASE_URL", service.BaseUrl().c_str());
  TFrmMain window;
  window.show();
  QCoreApplication::processEvents();
  TSearchMask mask = window.PnlTop()->ReadMask();
  // Every listing: a word each description opens with, the descriptions searched as well.
  mask.SearchText = QStringLiteral("(bieten, verkauft, angeboten, bidding, sale, offered)");
  mask.IncludeDescription = true;
  window.PnlTop()->WriteMask(mask);
  for (auto _ : state) {
    QTest::keyClick(&window, Qt::Key_F7);
    PumpUntil([&] { return window.ControlsEnabled(); });
    if (!window.StatusBarText().endsWith(QStringLiteral("Artikel gefunden"))) state.SkipWithError("no result");
  }
  state.counters["rows"] = static_cast<double>(window.DMDB().QryResults.Count());
  service.Stop();
}
BENCHMARK(BM_SearchThroughWindow9900)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
