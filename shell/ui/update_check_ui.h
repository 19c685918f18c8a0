// The update check over a window: its messages as task dialogs, the hourglass cursor while the
// version file is fetched, the mail after "Ja" through the desktop's mail program.
//
//   CheckForUpdate(this, true);    // ActCheckUpdateExecute: every outcome is shown
//   CheckForUpdate(this, false);   // the weekly check: only a newer version is announced
#pragma once

#include <QString>

#include "shell/kiv_update_check.h"

class QWidget;

TUpdateCheckOutcome CheckForUpdate(QWidget* window, bool showMessages);

// The hourglass for the whole application, on or off.
void ShowWaitCursor(bool waiting);
