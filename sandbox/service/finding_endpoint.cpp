/*
 * Serves one findItemsAdvanced call. The headers are checked first, then the body is read into a
 * SearchRequest, and any refusal becomes a Failure document sent with HTTP status 200. Matches are
 * computed once for each distinct search and kept in matches_, so later pages of the same search
 * cut the same list instead of matching again. An ack fault set for the page either turns the
 * answer into a Failure before any matching, or adds a Warning to the finished page.
 */
#include "sandbox/service/finding_endpoint.h"

#include <variant>

#include "sandbox/result_order.h"
#include "sandbox/search_engine.h"
#include "sandbox/service/finding_headers.h"
#include "sandbox/service/finding_request.h"
#include "sandbox/service/finding_response.h"

namespace sandbox {
namespace {

FindingHeaders HeadersOf(const httplib::Request& request) {
  // A missing header comes back as an empty string, which CheckFindingHeaders then refuses.
  return {request.get_header_value("X-EBAY-SOA-OPERATION-NAME"),
          request.get_header_value("X-EBAY-SOA-SECURITY-APPNAME"),
          request.get_header_value("X-EBAY-SOA-SERVICE-VERSION"), request.get_header_value("X-EBAY-SOA-GLOBAL-ID")};
}

// A refusal still uses HTTP status 200, because the failure is carried by the document's ack and
// not by the HTTP status.
Answer Refusal(const FindingError& error, UtcMillis now) { return {200, kXmlContentType, WriteFindingFailure(error, now)}; }

// What decides a search's matches: the marketplace and everything but the paging.
std::string MatchKey(const std::string& globalId, const SearchRequest& s) {
  // PageNumber and EntriesPerPage are left out, so page 1 and page 2 of one search share a key and
  // a cached list.
  std::string key = globalId + '\n' + s.Keywords + '\n' + (s.DescriptionSearch ? "1" : "0") + (s.NewestFirst ? "n" : "d") +
                    '\n' + s.BuyerPostalCode;
  for (const std::string& id : s.CategoryIds) key += "\nc" + id;
  for (const ItemFilter& filter : s.ItemFilters) {
    key += "\nf" + filter.Name;
    for (const std::string& value : filter.Values) key += '\t' + value;
  }
  return key;
}

}  // namespace

Answer FindingEndpoint::Serve(const httplib::Request& request, const AckFault& fault, const std::string& pictureBase,
                              UtcMillis now) {
  const FindingHeaders headers = HeadersOf(request);
  if (auto error = CheckFindingHeaders(headers, credentials_)) return Refusal(*error, now);
  auto read = ReadFindingRequest(request.body);
  if (auto* error = std::get_if<FindingError>(&read)) return Refusal(*error, now);
  const SearchRequest& search = std::get<SearchRequest>(read);
  // Worked out once so that the same page test decides both the Failure fault and the Warning
  // fault.
  const bool faultyPage = fault.AppliesTo(search.PageNumber);
  if (fault.Ack == AckFault::Kind::Failure && faultyPage) return Refusal(InjectedError(fault), now);
  // Reached only after CheckFindingHeaders has accepted the Global ID as a served marketplace.
  const MarketplaceListings& listings = *catalogue_.ForSite(headers.GlobalId, now);
  // Listings added since an earlier search make a new result: the count is part of the key.
  const std::string key = MatchKey(headers.GlobalId, search) + "#" + std::to_string(listings.Listings().size());
  // On a miss, the matches are computed, put in order and stored under this key before the page is
  // cut.
  SearchMatches matches = matches_.Find(key, now);
  if (!matches) {
    auto matched = MatchingListings(listings, catalogue_.Categories(), search, now);
    if (auto* error = std::get_if<SearchError>(&matched)) return Refusal(FromSearchError(*error), now);
    std::vector<uint32_t>& found = std::get<std::vector<uint32_t>>(matched);
    // Sorting before storing means every page of the search sees the same order. Without
    // StartTimeNewest, the order is the one MatchingListings gave.
    if (search.NewestFirst) SortListings(found, listings, ResultOrder::NewlyListed);
    matches = std::make_shared<const std::vector<uint32_t>>(std::move(found));
    matches_.Store(key, matches, now);
  }
  // Only the requested page is cut from the shared list, so the cache holds every match whatever
  // the paging.
  const SearchOutcome outcome = PageOfMatches(listings, *matches, search);
  const FindingPage page{search, outcome, {listings, catalogue_.Categories(), now, pictureBase, search.BuyerPostalCode}};
  std::optional<FindingError> warning;
  if (fault.Ack == AckFault::Kind::Warning && faultyPage) warning = InjectedError(fault);
  return {200, kXmlContentType, WriteSearchAnswer(page, warning)};
}

}  // namespace sandbox
