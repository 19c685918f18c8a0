// Faults the sandbox injects on demand: set for the whole service (command line or
// SandboxService::SetFaults) and per request through the header "X-Sandbox-Fault".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

inline constexpr const char* kFaultHeader = "X-Sandbox-Fault";

// An eBay answer that reports an error id of the caller's choice.
struct AckFault {
  enum class Kind { None, Warning, Failure };
  Kind Ack = Kind::None;
  int ErrorId = 0;
  int Page = 0;  // only this page of a search (1 = the first) carries the fault; 0: every page
  bool AppliesTo(int page) const { return Page == 0 || Page == page; }
};

struct FaultSettings {
  int FailEvery = 0;      // every N-th request of the service is answered with FailStatus; 0: never
  int FailStatus = 503;
  int Status = 0;         // this request is answered with this HTTP status; 0: none
  int DelayMs = 0;        // pause before the answer's headers
  int RetryAfterSeconds = -1;  // an answer other than 200 names this Retry-After; -1: none
  int SlowBodyMs = 0;     // the body is trickled in small pieces with this pause between them
  bool TruncateBody = false;     // half the announced body, then the connection closes
  bool InvalidXml = false;       // an XML or JSON answer cut off in the middle, sent whole
  bool BrokenGzip = false;       // "Content-Encoding: gzip" over a stream that does not inflate
  bool CloseConnection = false;  // the connection closes without any answer
  AckFault Ack;                  // Finding, Trading and Browse answers
};

// Applies a fault text to `faults`: items separated by commas, each one of "status=S",
// "delay=MS", "slow=MS", "retry-after=S", "truncate", "invalid-xml", "broken-gzip", "close",
// "warning=ID", "failure=ID", "page=N" (the warning or failure only on page N of a search). Gives a
// message naming the first item it cannot read, nothing when all were read.
std::optional<std::string> ApplyFaultText(std::string_view text, FaultSettings& faults);

}  // namespace sandbox
