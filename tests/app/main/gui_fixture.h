// The main window in a test (inside the QApplication of the window tests): a sandbox service over HTTP and a
// settings folder of its own. The window is made, shown, closed and made again on the same folder.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>

#include "app/main/frm_main.h"
#include "app/main/search_mask_panel.h"
#include "sandbox_everything.h"
#include "ebaykit/xeno_completion_queue.h"
#include "sandbox/service/sandbox_service.h"
#include "shell/info_options.h"
#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"
#include "shell/ui/task_dialog.h"

// Runs the event loop (which drains the kit's completions) until `done` or a generous limit.
template <class Pred>
bool PumpEventsUntil(Pred done) {
  for (int i = 0; i < 6000 && !done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    XenoWaitForCompletions(std::chrono::milliseconds(5));
  }
  return done();
}

struct TWindowFixture {
  // No test ever waits on a dialog: one that a test did not expect is answered "Nein".
  TScriptedTaskDialogs Dialogs;
  QTemporaryDir Folder;
  std::unique_ptr<sandbox::SandboxService> Service;
  std::unique_ptr<TFrmMain> Window;

  explicit TWindowFixture(int listings = 400) : TWindowFixture(Options(listings)) {}
  explicit TWindowFixture(const sandbox::ServiceOptions& options) {
    QApplication::setApplicationName(QStringLiteral("Virelo"));
    Service = std::make_unique<sandbox::SandboxService>(options);
    Service->Start();
    qputenv("VIRELO_EBAY_BASE_URL", Service->BaseUrl().c_str());
    SetIniFileName(Folder.path() + QStringLiteral("/Virelo.ini"));
  }
  ~TWindowFixture() {
    Window.reset();
    Service->Stop();
    qunsetenv("VIRELO_EBAY_BASE_URL");
  }

  static sandbox::ServiceOptions Options(int listings = 400) {
    sandbox::ServiceOptions options;
    options.Listings = listings;
    options.Categories = 200;
    return options;
  }

  QString IniFile() const { return Folder.path() + QStringLiteral("/Virelo.ini"); }

  // Searches with the Finding API, as a user who kept that choice: for the tests that read the
  // Finding request the sandbox received. Before Open.
  void ChooseFinding() {
    TkivIniFile ini(IniFile());
    ini.WriteString(QString::fromLatin1(kSearchApiSection), QString::fromLatin1(kSearchApiKey), QStringLiteral("Finding"));
  }

  TFrmMain& Open() {
    Window = std::make_unique<TFrmMain>();
    Window->show();
    Window->activateWindow();
    (void)QTest::qWaitForWindowExposed(Window.get());
    (void)QTest::qWaitForWindowActive(Window.get());
    return *Window;
  }
  void Close() {
    Window->close();
    Window.reset();
  }
  TFrmMain& Reopen() {
    Close();
    return Open();
  }
  // Runs a search with the given text from F7 until the window is idle again.
  bool SearchByF7() {
    QTest::keyClick(Window.get(), Qt::Key_F7);
    return PumpEventsUntil([this] { return Window->ControlsEnabled(); });
  }
};

// Puts `text` into the window's keyword field, as typing it would.
inline void TypeSearchText(TFrmMain& window, const QString& text) {
  TSearchMask mask = window.PnlTop()->ReadMask();
  mask.SearchText = text;
  window.PnlTop()->WriteMask(mask);
}

// Writes the text that finds every listing into the mask, with "Auch in Beschreibung suchen".
inline void TypeEverything(TFrmMain& window) {
  TSearchMask mask = window.PnlTop()->ReadMask();
  SearchEverything(mask);
  window.PnlTop()->WriteMask(mask);
}
