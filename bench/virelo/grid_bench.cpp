// The result grid with 10,000 listings on the offscreen platform: re-attach after a search, one
// countdown tick with the paint it asks for, a filter-row text, sorting by title, grouping by end
// day and the text export.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <memory>
#include <string>

#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"
#include "app/main/result_grid.h"
#include "platform/datetime.h"

namespace {

const platform::TDateTime kNow = platform::EncodeDateTime(2026, 12, 13, 14, 0, 0);

// The program's QApplication, unless another benchmark of the program has made one already.
void EnsureApplication() {
  static std::unique_ptr<QApplication> app;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "virelo-bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QApplication>(argc, argv);
}

// 10,000 listings as a search leaves them: titles of a few words, prices, end times over ten days.
const TResultTable& Listings() {
  static const TResultTable table = [] {
    static const char* const kWords[] = {"Lampe", "Stuhl", "Tisch", "Regal", "Artikel", "Uhr", "Öllampe", "Äpfel",
                                         "Kamera", "Objektiv", "Fahrrad", "Sessel", "Vase", "Teppich", "Buch", "Radio"};
    TResultTable t;
    for (int i = 0; i < 10000; ++i) {
      TResultRow row;
      row.Nr = std::to_string(284500000000LL + i * 7919LL % 100000000LL);
      row.Title = std::string(kWords[i % 16]) + " " + kWords[(i / 16) % 16] + " Nr. " + std::to_string(i) + " " +
                  kWords[(i * 7) % 16] + " gebraucht";
      row.SubTitle = "Versand innerhalb von 24 Stunden";
      row.EndTime = kNow + (i * 7919 % 10000) / 1000.0;
      row.StartTime = *row.EndTime - 7;
      row.CurrentPrice = (i * 37 % 10000) / 100.0;
      row.ShippingCost = 4.99;
      row.Gesamt = *row.CurrentPrice + 4.99;
      if (i % 3 == 0) row.BuyItNowPrice = *row.CurrentPrice * 2;
      if (i % 4 == 0) row.BidCount = i % 9;
      row.Currency = "EUR";
      row.Category = "Kategorie " + std::to_string(i % 40);
      row.Condition = i % 2 ? "Gebraucht" : "Neu";
      row.ListingType = 1 + i % 5;
      row.RecentListing = i % 10 == 0 ? "Y" : "N";
      t.Insert(std::move(row));
    }
    return t;
  }();
  return table;
}

std::unique_ptr<TResultGrid> AttachedGrid() {
  EnsureApplication();
  auto grid = std::make_unique<TResultGrid>(Listings());
  grid->SetClock([] { return kNow; });
  grid->Attach();
  return grid;
}

void BM_GridAttach10k(benchmark::State& state) {
  auto grid = AttachedGrid();
  for (auto _ : state) {
    grid->Detach();
    grid->Attach();
    benchmark::DoNotOptimize(grid->Model()->VisibleRows().size());
  }
}
BENCHMARK(BM_GridAttach10k)->Unit(benchmark::kMillisecond);

void BM_GridCountdownTick10k(benchmark::State& state) {
  auto grid = AttachedGrid();
  grid->resize(1000 + 40, 600 + 120);
  grid->show();
  QWidget* viewport = grid->View->viewport();
  grid->View->resize(1000 + grid->View->width() - viewport->width(), 600 + grid->View->height() - viewport->height());
  QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
  viewport->render(&image);  // pictures and fonts warm
  QCoreApplication::processEvents();
  // The tick and the paint it asks for, as on the screen.
  for (auto _ : state) {
    grid->TimerUpdateCountDownTimer();
    QCoreApplication::processEvents();
  }
  state.counters["width"] = viewport->width();
  state.counters["height"] = viewport->height();
}
BENCHMARK(BM_GridCountdownTick10k)->Unit(benchmark::kMillisecond);

void BM_GridFilterRow10k(benchmark::State& state) {
  auto grid = AttachedGrid();
  const int title = grid->ColumnIndex(QStringLiteral("ViewTitle"));
  const QString texts[] = {QStringLiteral("lamp"), QStringLiteral("lampe")};
  int i = 0;
  for (auto _ : state) {
    grid->SetFilterRowText(title, texts[i++ % 2]);
    benchmark::DoNotOptimize(grid->Model()->VisibleRows().size());
  }
}
BENCHMARK(BM_GridFilterRow10k)->Unit(benchmark::kMillisecond);

// Each sort starts from freshly read rows, so that the collation keys are worked out every time.
void BM_GridSortTitle10k(benchmark::State& state) {
  auto grid = AttachedGrid();
  for (auto _ : state) {
    state.PauseTiming();
    grid->Reload();
    state.ResumeTiming();
    grid->SortBy(QStringLiteral("ViewTitle"), Qt::AscendingOrder);
  }
}
BENCHMARK(BM_GridSortTitle10k)->Unit(benchmark::kMillisecond);

void BM_GridGroupEndDay10k(benchmark::State& state) {
  auto grid = AttachedGrid();
  const int endTime = grid->ColumnIndex(QStringLiteral("ViewEndTime"));
  for (auto _ : state) {
    state.PauseTiming();
    grid->ClearGrouping();
    grid->Reload();
    state.ResumeTiming();
    grid->GroupBy(endTime);
  }
}
BENCHMARK(BM_GridGroupEndDay10k)->Unit(benchmark::kMillisecond);

void BM_GridExportText10k(benchmark::State& state) {
  auto grid = AttachedGrid();
  for (auto _ : state) benchmark::DoNotOptimize(grid->ExportText().size());
}
BENCHMARK(BM_GridExportText10k)->Unit(benchmark::kMillisecond);

}  // namespace
