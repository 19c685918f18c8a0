// When the automatic update check runs: with "Wöchentlich auf Updates prüfen" ticked and more than
// 7.0 days after the last automatic check. The main window calls TakeWeeklyUpdateCheck when it is
// first shown and, when it answers true, queues the silent check behind the window's display:
//
//   if (TakeWeeklyUpdateCheck(FrmInfo->AutoCheckUpdates(), FDatLastUpdateCheck, LocalNow()))
//     QMetaObject::invokeMethod(this, [this] { CheckForUpdate(this, false); }, Qt::QueuedConnection);
//
// The time is moved to now before the check runs, so a failed check also counts as the week's.
#pragma once

#include "platform/datetime.h"

inline constexpr double kUpdateCheckIntervalDays = 7.0;

bool WeeklyUpdateCheckDue(bool autoCheckUpdates, platform::TDateTime lastCheck, platform::TDateTime now);

// When due, sets lastCheck to now and answers true.
bool TakeWeeklyUpdateCheck(bool autoCheckUpdates, platform::TDateTime& lastCheck, platform::TDateTime now);

// The current local date and time as a TDateTime.
platform::TDateTime LocalNow();
