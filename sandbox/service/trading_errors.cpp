/*
 * Builds the TradingError values the Trading endpoint writes into its failure and warning
 * documents. Each builder fills Code, the two messages, Severity, Classification and the
 * parameters in field order. Only InjectedTradingError can give the severity "Warning".
 */
#include "sandbox/service/trading_errors.h"

namespace sandbox {

TradingError UnsupportedCall(std::string_view callName) {
  const std::string call(callName);
  return {"2", "Unsupported API call.",
          "The API call \"" + call + "\" is invalid or not supported in this release.", "Error", "RequestError", {}};
}

TradingError InvalidHeaderValue(std::string_view header, std::string_view value) {
  const std::string name(header), text(value);
  // The header name and its value become parameters 0 and 1.
  return {"10012", "Invalid value for header \"" + name + "\".",
          "Header \"" + name + "\" with value \"" + text + "\" is out of range.", "Error", "RequestError",
          {name, text}};
}

TradingError InvalidToken() {
  return {"931", "Auth token is invalid.", "Validation of the authentication token in API request failed.",
          "Error", "RequestError", {}};
}

TradingError UnreadableTradingRequest() {
  return {"5", "XML Parse error.", "XML Error Text: \"The request document is not well-formed.\".", "Error",
          "RequestError", {}};
}

TradingError InvalidInput(std::string_view tag) {
  const std::string name(tag);
  return {"37", "Input data is invalid.",
          "Input data for tag <" + name + "> is invalid or missing. Please check API documentation.", "Error",
          "RequestError", {name}};
}

TradingError InjectedTradingError(const AckFault& fault) {
  // The configured ErrorId becomes the code as decimal text, e.g. 123 gives "123"; every kind
  // other than Warning is written with severity "Error".
  const std::string id = std::to_string(fault.ErrorId);
  const bool warning = fault.Ack == AckFault::Kind::Warning;
  return {id, "Fault injected by the sandbox.", "Fault " + id + " injected by the sandbox.",
          warning ? "Warning" : "Error", "RequestError", {}};
}

}  // namespace sandbox
