#include "sandbox/service/finding_endpoint.h"

#include <variant>

#include "sandbox/search_engine.h"
#include "sandbox/service/finding_headers.h"
#include "sandbox/service/finding_request.h"
#include "sandbox/service/finding_response.h"

namespace sandbox {
namespace {

FindingHeaders HeadersOf(const httplib::Request& request) {
  return {request.get_header_value("X-EBAY-SOA-OPERATION-NAME"),
          request.get_header_value("X-EBAY-SOA-SECURITY-APPNAME"),
          request.get_header_value("X-EBAY-SOA-SERVICE-VERSION"), request.get_header_value("X-EBAY-SOA-GLOBAL-ID")};
}

Answer Refusal(const FindingError& error, UtcMillis now) { return {200, kXmlContentType, WriteFindingFailure(error, now)}; }

}  // namespace

Answer FindingEndpoint::Serve(const httplib::Request& request, const AckFault& fault, const std::string& pictureBase,
                              UtcMillis now) const {
  const FindingHeaders headers = HeadersOf(request);
  if (auto error = CheckFindingHeaders(headers, credentials_)) return Refusal(*error, now);
  auto read = ReadFindingRequest(request.body);
  if (auto* error = std::get_if<FindingError>(&read)) return Refusal(*error, now);
  if (fault.Ack == AckFault::Kind::Failure) return Refusal(InjectedError(fault), now);
  const SearchRequest& search = std::get<SearchRequest>(read);
  const MarketplaceListings& listings = *catalogue_.ForSite(headers.GlobalId, now);
  const SearchOutcome outcome = FindItemsAdvanced(listings, catalogue_.Categories(), search, now);
  if (outcome.Error) return Refusal(FromSearchError(*outcome.Error), now);
  const FindingPage page{search, outcome, {listings, catalogue_.Categories(), now, pictureBase, search.BuyerPostalCode}};
  std::optional<FindingError> warning;
  if (fault.Ack == AckFault::Kind::Warning) warning = InjectedError(fault);
  return {200, kXmlContentType, WriteSearchAnswer(page, warning)};
}

}  // namespace sandbox
