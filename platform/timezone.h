// The time-zone bias in force right now, for converting between local and universal time.
#pragma once

namespace platform {

// Minutes that universal time is ahead of local time at this moment (UTC = local + bias),
// so that local = universal - bias. Daylight saving time is included when it is in force now.
int CurrentTimeZoneBias();

}  // namespace platform
