// A whole run of the program for LeakSanitizer: the main window against a sandbox with 10,000
// listings, a search that fetches all of them, the picture download switched on until 1,000
// pictures have arrived, then the window closed while the download still runs. Built in the
// sanitizer build only; its exit status is LeakSanitizer's verdict (and 1 when a step failed).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/main/frm_main.h"
#include "ebaykit/xeno_completion_queue.h"
#include "pictures/picture_threads.h"
#include "sandbox/service/sandbox_service.h"
#include "shell/project_globals.h"
#include "shell/ui/task_dialog.h"

namespace {

constexpr int kListings = 10000;  // eBay's limit of one search: 100 pages of 100
constexpr int kCatalogue = 12000;  // more than one search can fetch
constexpr int kPictures = 1000;

// Runs the event loop until `done`, at most `seconds`.
template <class Pred>
bool PumpUntil(Pred done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    XenoWaitForCompletions(std::chrono::milliseconds(5));
  }
  return done();
}

int RowsWithPicture(TFrmMain& w) {
  int n = 0;
  for (const TResultRow& row : w.DMDB().QryResults) n += row.Picture ? 1 : 0;
  return n;
}

bool Fail(const char* step) {
  std::fprintf(stderr, "virelo_leak_run: %s\n", step);
  return false;
}

bool Run() {
  sandbox::ServiceOptions options;
  options.Listings = kCatalogue;
  options.Categories = 200;
  sandbox::SandboxService service(options);
  service.Start();
  qputenv("VIRELO_EBAY_BASE_URL", service.BaseUrl().c_str());
  QTemporaryDir folder;
  SetIniFileName(folder.path() + QStringLiteral("/Virelo.ini"));
  // "Zu hohe Artikelanzahl": fetch the first 10,000; "Bilder nachladen?": yes.
  TScriptedTaskDialogs dialogs({true, true});

  bool ok = true;
  {
    TFrmMain w;
    w.show();
    // Every listing: a word each description opens with, the descriptions searched as well.
    w.findChild<QComboBox*>(QStringLiteral("CbxSearchText"))
        ->setEditText(QStringLiteral("(bieten, verkauft, angeboten, bidding, sale, offered)"));
    w.findChild<QCheckBox*>(QStringLiteral("ChkIncludeDescription"))->setChecked(true);
    w.Action(QStringLiteral("ActSearch"))->trigger();
    if (!PumpUntil([&] { return w.ControlsEnabled(); }, 600)) ok = Fail("the search did not end");
    std::fprintf(stderr, "virelo_leak_run: %zu listings found\n", w.DMDB().QryResults.Count());
    // Listings that move from one page to the next while the pages are fetched arrive twice and
    // are kept once, so a few less than the 10,000 fetched become rows.
    if (w.DMDB().QryResults.Count() < static_cast<size_t>(kListings) * 99 / 100) ok = Fail("too few listings arrived");

    w.Action(QStringLiteral("ActDownloadPictures"))->trigger();
    if (!PumpUntil([&] { return RowsWithPicture(w) >= kPictures; }, 300)) ok = Fail("the pictures did not arrive");
    std::fprintf(stderr, "virelo_leak_run: %d pictures loaded\n", RowsWithPicture(w));
    if (w.PictureThreads().Count() == 0) std::fprintf(stderr, "virelo_leak_run: the download had ended before the close\n");
    w.close();
  }
  for (const TTaskMessage& m : dialogs.Messages()) {
    std::fprintf(stderr, "virelo_leak_run: message \"%s\"\n", m.Headline.toUtf8().constData());
    if (m.Kind == TTaskKind::Error) ok = Fail("an error was shown");
  }
  service.Stop();
  qunsetenv("VIRELO_EBAY_BASE_URL");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Virelo"));
  return Run() ? 0 : 1;
}
