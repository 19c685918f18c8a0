// The picture download: one hand-over of ten pictures into a result grid of 10,000 rows that is
// shown (without and with the repaint it causes), and a whole download of 1,000 gallery pictures from a local
// sandbox over HTTP.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <memory>
#include <string>

#include "widgets/grid/grid_view.h"
#include "app/main/picture_hand_over.h"
#include "app/main/result_grid.h"
#include "pictures/picture_download_thread.h"
#include "pictures/shown_picture.h"
#include "sandbox/service/gallery_picture.h"
#include "sandbox/service/sandbox_service.h"

namespace {

void EnsureApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  static int argc = 1;
  static char name[] = "virelo-bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the program
}

std::string Nr(int i) { return std::to_string(284500000000LL + i); }

void BM_PictureBatchHandOver(benchmark::State& state) {
  EnsureApplication();
  TResultTable table;
  for (int i = 0; i < 10000; ++i) {
    TResultRow row;
    row.Nr = Nr(i);
    row.Title = "Artikel Nr. " + std::to_string(i);
    row.GalleryUrl = "http://127.0.0.1/pictures/" + row.Nr + ".png";
    table.Insert(std::move(row));
  }
  TResultGrid grid(table);
  grid.ActSwitchRowHeightExecute(true);
  grid.resize(1000, 700);
  grid.show();
  grid.Attach();
  QApplication::processEvents();
  // Batches of ten rows from the top of the grid, where their pictures are painted; each batch
  // carries other pictures than the one before, so that every batch is decoded anew.
  std::vector<TPictureWorkList> batches(20);
  for (int b = 0; b < 20; ++b)
    for (int i = 0; i < 10; ++i) {
      const std::string nr = Nr(i);
      const std::string downloaded = sandbox::GalleryPicture(Nr(b * 10 + i + 1000));
      batches[static_cast<size_t>(b)].push_back({nr, "", ShownPicture(QByteArray::fromStdString(downloaded))});
    }
  const std::function<bool()> running = [] { return false; };
  size_t next = 0;
  // Argument 1: the repaint of the changed rows (decoding their pictures) is measured too.
  const bool withRepaint = state.range(0) != 0;
  for (auto _ : state) {
    // The hand-over takes the pictures out of its batch: it gets a copy.
    state.PauseTiming();
    TPictureWorkList batch = batches[next++ % batches.size()];
    state.ResumeTiming();
    HandOverPictures(grid, table, batch, running);
    if (!withRepaint) state.PauseTiming();
    QApplication::processEvents();
    if (!withRepaint) state.ResumeTiming();
  }
  state.counters["decoded"] = grid.View->Delegate()->PictureDecodeCount();
}
BENCHMARK(BM_PictureBatchHandOver)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Wall time of the whole download: 1,000 pictures one after the other over one connection,
// handed over in 100 batches.
void BM_PictureDownload1000(benchmark::State& state) {
  EnsureApplication();
  sandbox::ServiceOptions options;
  options.Listings = 10;
  options.Categories = 20;
  sandbox::SandboxService service(options);
  service.Start();
  TPictureWorkList work;
  for (int i = 0; i < 1000; ++i) work.push_back({Nr(i), service.BaseUrl() + "/pictures/" + Nr(i) + ".png", std::nullopt});
  for (auto _ : state) {
    TPictureDownloadThread thread(work);
    size_t pictures = 0;
    bool ended = false;
    thread.HandOver = [&](std::span<TPictureWork> batch, const std::function<bool()>&) {
      for (const TPictureWork& w : batch) pictures += w.Picture ? 1 : 0;
    };
    thread.OnTerminate = [&](TPictureDownloadThread*) { ended = true; };
    thread.Start();
    while (!ended) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (pictures != work.size()) state.SkipWithError("not every picture arrived");
  }
  service.Stop();
}
BENCHMARK(BM_PictureDownload1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
