/*
 * Builds the FindingError values the service returns. There are framework errors for bad headers
 * or unreadable documents, search errors converted from the data core, and errors asked for
 * through an ack fault. Most framework errors share the domain "CoreRuntime" and the severity
 * "Error", and carry the header value that failed as their only parameter.
 */
#include "sandbox/service/finding_errors.h"

namespace sandbox {
namespace {

FindingError FrameworkError(long long id, std::string category, std::string message, std::string subdomain,
                            std::string_view parameter) {
  // Parameters holds exactly one entry, which the response writer names Param1.
  return {id, "CoreRuntime", "Error", std::move(category), std::move(message), std::move(subdomain),
          {std::string(parameter)}};
}

}  // namespace

FindingError UnknownOperation(std::string_view operation) {
  return FrameworkError(2000, "Request", "Service operation " + std::string(operation) + " is unknown",
                        "Inbound_Meta_Data", operation);
}

FindingError InvalidApplication(std::string_view appId) {
  const std::string detail = "Invalid Application: " + std::string(appId);
  // Built directly because its domain is "Security", its category is "System", and its parameter
  // is the whole detail text rather than the raw header value.
  return {11002, "Security", "Error", "System", "Authentication failed : " + detail, "Authentication", {detail}};
}

FindingError UnsupportedServiceVersion(std::string_view version) {
  return FrameworkError(2001, "Request", "Unsupported service version: " + std::string(version),
                        "Inbound_Meta_Data", version);
}

FindingError UnservedGlobalId(std::string_view globalId) {
  return FrameworkError(2002, "Request", "Invalid global ID: " + std::string(globalId), "Inbound_Meta_Data",
                        globalId);
}

FindingError UnreadableRequest() {
  return FrameworkError(5006, "System",
                        "Unable to create xml stream reader for XML: payload format incorrect or payload is empty",
                        "Comm_Recv", "XML");
}

FindingError FromSearchError(const SearchError& error) {
  // Domain, severity, category and subdomain are constants of SearchError, so only the id and the
  // message vary. No parameters are written.
  return {error.ErrorId,
          std::string(SearchError::Domain),
          std::string(SearchError::Severity),
          std::string(SearchError::Category),
          error.Message,
          std::string(SearchError::Subdomain),
          {}};
}

FindingError InjectedError(const AckFault& fault) {
  FindingError error{fault.ErrorId, "Marketplace", "Error", "Request",
                     "Fault injected by the sandbox (error " + std::to_string(fault.ErrorId) + ").", "Search", {}};
  // When the fault's id equals a known search error id, that error's standard message replaces the
  // generic text. For example, a fault whose ErrorId equals InvalidNumber's value gets that
  // error's message. Any other id keeps "Fault injected by the sandbox (error N)."
  for (SearchErrorId known : {SearchErrorId::InvalidCategoryId, SearchErrorId::InvalidItemCondition,
                              SearchErrorId::InvalidDateTime, SearchErrorId::InvalidBoolean,
                              SearchErrorId::InvalidNumber, SearchErrorId::InvalidListingType,
                              SearchErrorId::InvalidPostalCode, SearchErrorId::InvalidEndTimeRange,
                              SearchErrorId::UnknownSeller}) {
    if (static_cast<int>(known) == fault.ErrorId) error.Message = MakeSearchError(known).Message;
  }
  // A Warning fault keeps every other field and changes only the severity, matching the "Warning"
  // ack that WriteSearchAnswer sets.
  if (fault.Ack == AckFault::Kind::Warning) error.Severity = "Warning";
  return error;
}

}  // namespace sandbox
