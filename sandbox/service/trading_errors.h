// The errors of a Trading answer (one "Errors" element) that the service gives: eBay's errors for
// bad headers, credentials and request documents, and injected ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sandbox/service/fault_settings.h"

namespace sandbox {

struct TradingError {
  std::string Code;
  std::string ShortMessage;
  std::string LongMessage;
  std::string Severity = "Error";  // or "Warning"
  std::string Classification = "RequestError";
  std::vector<std::string> Parameters;  // written as ErrorParameters ParamID="0", "1", ...
};

// 2: a call header is missing, or the call is not one the sandbox serves.
TradingError UnsupportedCall(std::string_view callName);
// 10012: a header value that is no number or names no served site.
TradingError InvalidHeaderValue(std::string_view header, std::string_view value);
// 931: the token is missing or wrong, or the application keys are not the sandbox's (a token
// belongs to the keys it was issued for, so eBay cannot validate it with other keys).
TradingError InvalidToken();
// 5: the request document is not well-formed.
TradingError UnreadableTradingRequest();
// 37: a request element with a value the call does not accept.
TradingError InvalidInput(std::string_view tag);
TradingError InjectedTradingError(const AckFault& fault);

}  // namespace sandbox
