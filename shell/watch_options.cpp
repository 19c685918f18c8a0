/*
 * Reads and writes the search agent's two settings in the Options section, using the defaults of
 * TWatchOptions for missing keys.
 */
#include "shell/watch_options.h"

#include <algorithm>

#include "shell/info_options.h"

namespace {
const QString kEnabledKey = QStringLiteral("ChkWatchAgent");
const QString kIntervalKey = QStringLiteral("EdtWatchInterval");
}  // namespace

TWatchOptions ReadWatchOptions(const TkivIniFile& ini) {
  const QString section = QString::fromLatin1(kOptionsSection);
  TWatchOptions options;
  options.Enabled = ini.ReadBool(section, kEnabledKey, options.Enabled);
  // A stored interval below kWatchIntervalMin is raised to it, and one above kWatchIntervalMax is
  // lowered to it.
  options.IntervalMinutes =
      std::clamp(ini.ReadInteger(section, kIntervalKey, options.IntervalMinutes), kWatchIntervalMin, kWatchIntervalMax);
  return options;
}

void WriteWatchOptions(TkivIniFile& ini, const TWatchOptions& options) {
  const QString section = QString::fromLatin1(kOptionsSection);
  ini.WriteBool(section, kEnabledKey, options.Enabled);
  // Writing does not clamp; the interval is stored as given.
  ini.WriteInteger(section, kIntervalKey, options.IntervalMinutes);
}
