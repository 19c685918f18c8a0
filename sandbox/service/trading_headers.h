// The headers of a Trading request, checked in the order eBay checks them.
#pragma once

#include <optional>
#include <string>

#include "sandbox/service/credentials.h"
#include "sandbox/service/trading_errors.h"

namespace sandbox {

inline constexpr const char* kServedTradingCall = "GetCategories";

struct TradingHeaders {
  std::string CallName;            // X-EBAY-API-CALL-NAME
  std::string CompatibilityLevel;  // X-EBAY-API-COMPATIBILITY-LEVEL
  std::string SiteId;              // X-EBAY-API-SITEID
  std::string DevName;             // X-EBAY-API-DEV-NAME
  std::string AppName;             // X-EBAY-API-APP-NAME
  std::string CertName;            // X-EBAY-API-CERT-NAME
};

// The first problem: a missing call name, compatibility level or site id (2); a site id that
// names no served site or a compatibility level that is no number (10012); a call other than
// GetCategories (2); application keys that are not the sandbox's (931).
std::optional<TradingError> CheckTradingHeaders(const TradingHeaders& headers,
                                                const SandboxCredentials& credentials);

}  // namespace sandbox
