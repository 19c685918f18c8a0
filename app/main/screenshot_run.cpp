/*
 * Takes a picture of the main window from the command line. TakeScreenshot first checks the target
 * file, then creates a TFrmMain with every dialog recorded by TScriptedTaskDialogs, waits until
 * the window is exposed, optionally starts a search, and waits until the window is idle. All waits
 * share one deadline. After a short settling pause it grabs the window and writes a PNG. Every
 * path leaves through the finish lambda, which prints the recorded messages and closes the window.
 * RunScreenshot turns the outcome into output and an exit status.
 */
#include "app/main/screenshot_run.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

#include "app/main/frm_main.h"
#include "app/main/program_options.h"
#include "shell/ui/task_dialog.h"

namespace {

// Runs the event loop (which also delivers the eBay calls' completions) until `done` or the deadline.
bool WaitUntil(const std::function<bool()>& done, const QDeadlineTimer& deadline) {
  // An already true condition returns without starting an event loop.
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  // The condition and the deadline are polled every 20 ms. The final check means an expired
  // deadline returns false unless the condition has just become true.
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || deadline.hasExpired()) loop.quit();
  });
  poll.start();
  loop.exec();
  return done();
}

// Lets posted layout and paint work settle for a moment.
void Settle(std::chrono::milliseconds time) {
  QEventLoop loop;
  // Waits the full time, whatever happens meanwhile.
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

bool IsIdle(TFrmMain& window) {
  // Idle needs all four: controls enabled, no search running, no picture thread, and the progress
  // bar hidden.
  return window.ControlsEnabled() && !window.SearchRun().IsRunning() && !window.PictureThread() &&
         window.Progress()->isHidden();
}

void Print(FILE* stream, const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
  // Flushed at once, so lines on stdout and stderr appear in the order they were written.
  std::fflush(stream);
}

}  // namespace

std::optional<QString> ScreenshotFileProblem(const QString& file) {
  const QFileInfo info(file);
  // The checks run in this order: suffix, folder, then whether the path is a folder. The suffix
  // check ignores case, so "shot.PNG" passes.
  if (info.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
    return QStringLiteral("Das Bild wird als PNG gespeichert: der Dateiname %1 muss auf .png enden.").arg(file);
  if (!info.absoluteDir().exists())
    return QStringLiteral("Der Ordner %1 für das Bild existiert nicht.").arg(info.absolutePath());
  if (info.isDir()) return QStringLiteral("%1 ist ein Ordner, keine Datei.").arg(file);
  return std::nullopt;
}

std::optional<QString> ScreenshotFailure(const QList<TTaskMessage>& messages) {
  // Only the first message of kind Error is reported; the rest are skipped.
  for (const TTaskMessage& message : messages) {
    if (message.Kind != TTaskKind::Error) continue;
    QString line = message.Headline;
    if (!message.Text.isEmpty()) line += QStringLiteral(" – ") + message.Text;
    return QStringLiteral("Kein Bild gespeichert, das Fenster meldet einen Fehler: %1").arg(line.simplified());
  }
  return std::nullopt;
}

QString DescribeTaskMessage(const TTaskMessage& message) {
  QString line = TaskTitle(message.Kind) + QStringLiteral(": ") + message.Headline;
  if (!message.Text.isEmpty()) line += QLatin1Char(' ') + message.Text;
  return line.simplified();
}

TScreenshotOutcome TakeScreenshot(const TScreenshotRequest& request) {
  // A bad file name fails before any window is created.
  if (const auto problem = ScreenshotFileProblem(request.File)) return {false, *problem, {}};
  // Every dialog is recorded instead of shown; each question is answered "Nein".
  TScriptedTaskDialogs dialogs;
  const QDeadlineTimer deadline(request.Timeout);
  TFrmMain window;
  window.KeepStoredSettings();
  // The mouse stays off the window, so that no button is caught in its hover state.
  QCursor::setPos(window.geometry().bottomRight() + QPoint(200, 200));
  window.show();
  // Every recorded message goes to stderr. A success turns into a failure if an error was recorded
  // meanwhile, and the window is closed on every path.
  const auto finish = [&](TScreenshotOutcome outcome) {
    for (const TTaskMessage& message : dialogs.Messages()) Print(stderr, DescribeTaskMessage(message));
    if (outcome.Ok) {
      if (const auto failure = ScreenshotFailure(dialogs.Messages())) outcome = {false, *failure, {}};
    }
    window.close();
    return outcome;
  };
  const auto exposed = [&] { return window.windowHandle() && window.windowHandle()->isExposed(); };
  if (!WaitUntil(exposed, deadline))
    return finish({false, QStringLiteral("Das Hauptfenster wurde nicht angezeigt."), {}});
  if (request.SearchText) {
    TSearchMask mask = window.PnlTop()->ReadMask();
    mask.SearchText = *request.SearchText;
    window.PnlTop()->WriteMask(mask);
    window.ActSearchExecute();
  }
  if (!WaitUntil([&] { return IsIdle(window); }, deadline)) {
    // A search still running at the deadline is cancelled before the window closes.
    window.ActCancelExecute();
    // Whole seconds, truncated: a timeout of 90500 ms is reported as 90 s.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(request.Timeout).count();
    return finish({false, QStringLiteral("Das Hauptfenster ist in der vorgesehenen Zeit (%1 s) nicht bereit geworden; kein Bild gespeichert.").arg(seconds), {}});
  }
  Settle(std::chrono::milliseconds(300));
  // An error recorded before the grab fails the run without writing a file.
  if (const auto failure = ScreenshotFailure(dialogs.Messages())) return finish({false, *failure, {}});
  const QPixmap picture = window.grab();
  QImageWriter writer(request.File, "png");
  if (!writer.write(picture.toImage()))
    return finish({false, QStringLiteral("Das Bild kann nicht in %1 gespeichert werden.").arg(request.File), {}});
  return finish({true, QStringLiteral("Bild des Hauptfensters gespeichert: %1 (%2 × %3 Pixel)")
                           .arg(request.File).arg(picture.width()).arg(picture.height()),
                 picture.size()});
}

int RunScreenshot(const TScreenshotRequest& request) {
  const TScreenshotOutcome outcome = TakeScreenshot(request);
  Print(outcome.Ok ? stdout : stderr, outcome.Message);
  // Success prints to stdout and returns 0; failure prints to stderr and returns kExitFailure.
  return outcome.Ok ? 0 : kExitFailure;
}
