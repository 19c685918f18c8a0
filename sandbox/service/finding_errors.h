// The errors of a Finding answer (one "error" element of "errorMessage") that the service itself
// gives: those of eBay's service framework for bad headers and unreadable documents, the search
// errors of the data core, and injected ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sandbox/search_error.h"
#include "sandbox/service/fault_settings.h"

namespace sandbox {

struct FindingError {
  long long ErrorId = 0;
  std::string Domain;
  std::string Severity;  // "Error" or "Warning"
  std::string Category;  // "Request", "System" or "Application"
  std::string Message;
  std::string Subdomain;
  std::vector<std::string> Parameters;  // written as parameter name="Param1", "Param2", ...
};

// 2000, as eBay's framework: the operation header is missing or names no operation served here.
FindingError UnknownOperation(std::string_view operation);
// 11002, as eBay's framework: the application id header is missing or not the sandbox's.
FindingError InvalidApplication(std::string_view appId);
// 2001 (the sandbox's choice): the service version header is missing or not a version of the
// service up to 1.13.0.
FindingError UnsupportedServiceVersion(std::string_view version);
// 2002 (the sandbox's choice): the Global ID header is missing or names no served marketplace.
FindingError UnservedGlobalId(std::string_view globalId);
// 5006, as eBay's framework: the request document cannot be read.
FindingError UnreadableRequest();
FindingError FromSearchError(const SearchError& error);
// The answer a caller asked for with an ack fault.
FindingError InjectedError(const AckFault& fault);

}  // namespace sandbox
