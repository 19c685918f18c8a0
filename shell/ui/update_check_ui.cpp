/*
 * Ties the update check to a window. CheckForUpdate builds a host from a task-dialog presenter,
 * the application-wide wait cursor and the desktop's URL opener, then runs the check against
 * PadFileUrl. QueueWeeklyUpdateCheck applies the weekly rule and posts a silent check to the event
 * loop.
 */
#include "shell/ui/update_check_ui.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include "shell/maker_facts.h"
#include "shell/ui/task_dialog.h"
#include "shell/weekly_update_rule.h"

void ShowWaitCursor(bool waiting) {
  // Override cursors stack in Qt, so each call with true needs a matching call with false.
  if (waiting) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else QGuiApplication::restoreOverrideCursor();
}

TUpdateCheckOutcome CheckForUpdate(QWidget* window, bool showMessages) {
  TTaskDialogPresenter presenter(window);
  const TUpdateCheckHost host =
      MakeUpdateCheckHost(presenter, &ShowWaitCursor, [](const QUrl& url) { QDesktopServices::openUrl(url); });
  return TkivUpdateCheck::Check(PadFileUrl(), showMessages, host);
}

bool QueueWeeklyUpdateCheck(QWidget* window, bool autoCheckUpdates, platform::TDateTime& lastCheck) {
  if (!TakeWeeklyUpdateCheck(autoCheckUpdates, lastCheck, LocalNow())) return false;
  // If the window is destroyed before the queued call runs, target becomes null and the check is
  // skipped.
  QPointer<QWidget> target(window);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [target] {
        if (target) CheckForUpdate(target, false);
      },
      Qt::QueuedConnection);
  return true;
}
