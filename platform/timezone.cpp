/*
 * Negates localtime_r's seconds east of UTC into minutes; failure gives bias 0.
 */
#include "timezone.h"

#include <ctime>

namespace platform {

int CurrentTimeZoneBias() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(-local.tm_gmtoff / 60);
}

}  // namespace platform
