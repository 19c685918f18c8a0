/*
 * Decides whether the automatic update check is due, and records the time it is taken.
 */
#include "shell/weekly_update_rule.h"

#include <QDateTime>

bool WeeklyUpdateCheckDue(bool autoCheckUpdates, platform::TDateTime lastCheck, platform::TDateTime now) {
  // The difference is compared with the constant as a number of days, strictly: exactly 7.0 days
  // later is not yet due, a moment later is.
  return autoCheckUpdates && now - lastCheck > kUpdateCheckIntervalDays;
}

bool TakeWeeklyUpdateCheck(bool autoCheckUpdates, platform::TDateTime& lastCheck, platform::TDateTime now) {
  if (!WeeklyUpdateCheckDue(autoCheckUpdates, lastCheck, now)) return false;
  lastCheck = now;
  return true;
}

platform::TDateTime LocalNow() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  // Local wall-clock time, built field by field down to the millisecond.
  return platform::EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}
