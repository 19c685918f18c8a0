// The environment every test program runs in, whoever starts it (ctest, scripts/test or a
// developer by hand): German local time, a UTF-8 C locale and, unless a platform is asked for
// (the Xvfb runs ask for xcb), Qt's offscreen platform. Set before anything reads it, and
// inherited by the programs a test starts.
#pragma once

#include <cstdlib>
#include <ctime>

inline void SetTestEnvironment() {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  setenv("LC_ALL", "C.UTF-8", 1);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
