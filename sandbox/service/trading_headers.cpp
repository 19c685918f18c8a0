/*
 * Checks the six Trading call headers in a fixed order and returns the first error, or nothing.
 */
#include "sandbox/service/trading_headers.h"

#include <algorithm>
#include <cctype>

#include "sandbox/service/site_ids.h"

namespace sandbox {
namespace {

bool IsNumber(const std::string& text) {
  // The unsigned char keeps std::isdigit defined for bytes above 127; a sign or blank, as in
  // "+967", makes the text no number.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::optional<TradingError> CheckTradingHeaders(const TradingHeaders& headers,
                                                const SandboxCredentials& credentials) {
  if (headers.CallName.empty() || headers.CompatibilityLevel.empty() || headers.SiteId.empty())
    return UnsupportedCall(headers.CallName);
  // Checked before the call name, so a wrong call with an unknown site id gets 10012, not 2.
  if (!GlobalIdOfSite(headers.SiteId)) return InvalidHeaderValue("X-EBAY-API-SITEID", headers.SiteId);
  if (!IsNumber(headers.CompatibilityLevel))
    return InvalidHeaderValue("X-EBAY-API-COMPATIBILITY-LEVEL", headers.CompatibilityLevel);
  if (headers.CallName != kServedTradingCall) return UnsupportedCall(headers.CallName);
  if (headers.DevName != credentials.DevID || headers.AppName != credentials.AppID ||
      headers.CertName != credentials.CertID)
    return InvalidToken();
  return std::nullopt;
}

}  // namespace sandbox
