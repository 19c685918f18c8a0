// The service headers of a Finding request, checked the way eBay's framework checks them.
#pragma once

#include <optional>
#include <string>

#include "sandbox/service/credentials.h"
#include "sandbox/service/finding_errors.h"

namespace sandbox {

inline constexpr const char* kFindingVersion = "1.13.0";

struct FindingHeaders {
  std::string Operation;  // X-EBAY-SOA-OPERATION-NAME
  std::string AppName;    // X-EBAY-SOA-SECURITY-APPNAME
  std::string Version;    // X-EBAY-SOA-SERVICE-VERSION
  std::string GlobalId;   // X-EBAY-SOA-GLOBAL-ID
};

// The first problem, checked in this order: operation (only findItemsAdvanced is served),
// application id, service version (1.0.0 up to 1.13.0), Global ID (a served marketplace). A missing
// header counts as an empty one; eBay would fall back to a default for version and Global ID, the
// sandbox refuses, so that a client that forgets a header notices.
std::optional<FindingError> CheckFindingHeaders(const FindingHeaders& headers,
                                                const SandboxCredentials& credentials);

}  // namespace sandbox
