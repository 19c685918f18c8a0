/*
 * Answers the Trading call GetCategories. Serve checks the call headers, then the request
 * document, the token and the optional CategorySiteID, and applies the fault setting last. Each
 * refusal is a Trading failure document sent with status 200. A whole-tree request without a
 * warning is served from a document written once and restamped, and any other request has its
 * answer written afresh.
 */
#include "sandbox/service/trading_endpoint.h"

#include <string_view>

#include "platform/heap_tuning.h"
#include "sandbox/service/categories_request.h"
#include "sandbox/service/categories_response.h"
#include "sandbox/service/site_ids.h"
#include "sandbox/service/trading_headers.h"

namespace sandbox {
namespace {

TradingHeaders HeadersOf(const httplib::Request& request) {
  return {request.get_header_value("X-EBAY-API-CALL-NAME"),
          request.get_header_value("X-EBAY-API-COMPATIBILITY-LEVEL"),
          request.get_header_value("X-EBAY-API-SITEID"),
          request.get_header_value("X-EBAY-API-DEV-NAME"),
          request.get_header_value("X-EBAY-API-APP-NAME"),
          request.get_header_value("X-EBAY-API-CERT-NAME")};
}

// The token travels in the header X-EBAY-API-IAF-TOKEN or in the document's credentials.
std::string TokenOf(const httplib::Request& request, const CategoriesRequest& read) {
  // A header that is present wins even when empty; the document's token is used only when the
  // header is absent.
  return request.has_header("X-EBAY-API-IAF-TOKEN") ? request.get_header_value("X-EBAY-API-IAF-TOKEN") : read.Token;
}

}  // namespace

Answer TradingEndpoint::Serve(const httplib::Request& request, const AckFault& fault, UtcMillis now) const {
  const TradingHeaders headers = HeadersOf(request);
  auto refuse = [&](const TradingError& error) {
    return Answer{200, kXmlContentType, WriteTradingFailure(headers.CallName, error, now)};
  };
  if (auto error = CheckTradingHeaders(headers, credentials_)) return refuse(*error);
  const auto read = ReadCategoriesRequest(request.body);
  if (!read) return refuse(UnreadableTradingRequest());
  // An empty configured token refuses every request, so an empty request token can never match it.
  if (credentials_.Token.empty() || TokenOf(request, *read) != credentials_.Token) return refuse(InvalidToken());
  if (!read->CategorySiteId.empty() && !GlobalIdOfSite(read->CategorySiteId)) return refuse(InvalidInput("CategorySiteID"));
  if (fault.Ack == AckFault::Kind::Failure) return refuse(InjectedTradingError(fault));
  std::optional<TradingError> warning;
  if (fault.Ack == AckFault::Kind::Warning) warning = InjectedTradingError(fault);
  // The cached document carries no warning, so a warned answer has to be written anew.
  if (read->ReturnAll && !warning) return {200, kXmlContentType, WholeTreeAnswer(now)};
  return {200, kXmlContentType, WriteCategoriesAnswer(tree_, read->ReturnAll, now, warning)};
}

std::string TradingEndpoint::WholeTreeAnswer(UtcMillis now) const {
  // call_once writes the cache once even when threads race, and it makes that write visible to
  // every later caller.
  std::call_once(wholeTreeWritten_, [this] {
    wholeTree_ = WriteCategoriesAnswer(tree_, true, 0, std::nullopt);
    platform::ReturnFreedMemory();  // the object tree the document was written from
  });
  std::string answer = wholeTree_;
  static constexpr std::string_view kOpen = "<Timestamp>";
  const size_t at = answer.find(kOpen);
  const std::string stamp = FormatIsoUtc(now);  // always 24 characters, as the one written
  // Overwrites exactly the stamp's length just after the tag, so the rest of the copy is
  // unchanged; without the tag the copy is returned as written.
  if (at != std::string::npos) answer.replace(at + kOpen.size(), stamp.size(), stamp);
  return answer;
}

}  // namespace sandbox
