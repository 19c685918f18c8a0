/*
 * Reads how many page requests a search runs at once and keeps the value within 1 to
 * kMaxParallelRequests.
 */
#include "shell/parallel_requests.h"

#include <algorithm>

// For example, 0 gives 1 and 25 gives 10.
int BoundParallelRequests(int value) { return std::clamp(value, 1, kMaxParallelRequests); }

int ReadParallelRequests(const TkivIniFile& ini) {
  return BoundParallelRequests(ini.ReadInteger(QString::fromLatin1(kParallelRequestsSection),
                                               QString::fromLatin1(kParallelRequestsKey), kDefaultParallelRequests));
}
