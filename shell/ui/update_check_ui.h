// The update check over a window: its messages as task dialogs, the hourglass cursor while the
// version file is fetched, the mail after "Ja" through the desktop's mail program.
//
//   CheckForUpdate(this, true);    // ActCheckUpdateExecute: every outcome is shown
//   CheckForUpdate(this, false);   // the weekly check: only a newer version is announced
//   QueueWeeklyUpdateCheck(this, FrmInfo->AutoCheckUpdates(), FDatLastUpdateCheck);   // FormShow
#pragma once

#include <QString>

#include "platform/datetime.h"
#include "shell/kiv_update_check.h"

class QWidget;

TUpdateCheckOutcome CheckForUpdate(QWidget* window, bool showMessages);

// The hourglass for the whole application, on or off.
void ShowWaitCursor(bool waiting);

// The weekly rule of FormShow: when the option is ticked and the last automatic check is more than
// seven days ago, lastCheck becomes now and the silent check is queued behind the window's
// display (it runs once the event loop takes over). True when a check was queued.
bool QueueWeeklyUpdateCheck(QWidget* window, bool autoCheckUpdates, platform::TDateTime& lastCheck);
