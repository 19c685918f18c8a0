// The search agent's settings in section "Options": ChkWatchAgent (on/off, on unless switched
// off) and EdtWatchInterval (minutes between runs, 5 to 1,440, 15 unless set).
#pragma once

#include "search/watch_budget.h"
#include "shell/kiv_ini_files.h"

struct TWatchOptions {
  bool Enabled = true;
  int IntervalMinutes = kWatchIntervalDefault;
  bool operator==(const TWatchOptions&) const = default;
};

// A missing key keeps its default; an interval outside the bounds is brought within them.
TWatchOptions ReadWatchOptions(const TkivIniFile& ini);
void WriteWatchOptions(TkivIniFile& ini, const TWatchOptions& options);
