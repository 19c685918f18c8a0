// Everything a sandbox service is started with.
#pragma once

#include <cstdint>
#include <string>

#include "sandbox/service/credentials.h"
#include "sandbox/service/fault_settings.h"
#include "sandbox/utc_time.h"

namespace sandbox {

// The program's own version (major.minor), so that a demo finds no newer version by default.
std::string DefaultPadVersion();

struct ServiceOptions {
  std::string Host = "127.0.0.1";
  int Port = 0;  // 0: any free port
  bool AllowRemote = false;
  uint64_t Seed = 1;
  int Listings = 5000;    // per marketplace
  int NewListingsPerHour = 0;  // listings added per marketplace and hour after the start
  int Categories = 2000;  // 1 .. 40,000
  UtcMillis CategoryUpdateTime = 0;  // 0: a time derived from the seed
  std::string PadVersion = DefaultPadVersion();
  std::string PadBody;  // not empty: served as the update file instead of the generated one
  SandboxCredentials Credentials = DefaultCredentials();
  FaultSettings Faults;
  int64_t BrowseTotalSkew = 0;  // added to the Browse answers' total, which eBay calls an estimate
  int64_t TokenLifetimeSeconds = 7200;  // of the application access tokens; eBay's is two hours
  int Threads = 32;  // requests served at once; a kept-alive connection holds one while it waits
};

// "localhost", 127.0.0.0/8 and ::1.
bool IsLoopbackHost(const std::string& host);

}  // namespace sandbox
