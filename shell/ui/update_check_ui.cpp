#include "shell/ui/update_check_ui.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>

#include "shell/maker_facts.h"
#include "shell/ui/task_dialog.h"

void ShowWaitCursor(bool waiting) {
  if (waiting) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else QGuiApplication::restoreOverrideCursor();
}

TUpdateCheckOutcome CheckForUpdate(QWidget* window, bool showMessages) {
  TTaskDialogPresenter presenter(window);
  const TUpdateCheckHost host =
      MakeUpdateCheckHost(presenter, &ShowWaitCursor, [](const QUrl& url) { QDesktopServices::openUrl(url); });
  return TkivUpdateCheck::Check(PadFileUrl(), showMessages, host);
}
