// How many calls a search runs at once while it fetches pages: the key ParallelRequests of
// section eBaySession, 1 to 10, 6 when absent or not a number; 1 reads one page after the other.
#pragma once

#include "shell/kiv_ini_files.h"

inline constexpr const char* kParallelRequestsSection = "eBaySession";
inline constexpr const char* kParallelRequestsKey = "ParallelRequests";
inline constexpr int kDefaultParallelRequests = 6;
inline constexpr int kMaxParallelRequests = 10;

// The value limited to 1..10.
int BoundParallelRequests(int value);
int ReadParallelRequests(const TkivIniFile& ini);
