/*
 * Answers Browse searches: counts the request, checks the bearer token, reads the parameters, then
 * lets an injected failure refuse the page before any matching. Matches are cached in matches_
 * under a key of the search and the listing count, and paged out of the current listings. Warnings
 * gather from reading, matching and an injected warning, and go into the answer with the page.
 */
#include "sandbox/service/browse_endpoint.h"

#include <algorithm>
#include <variant>

#include "sandbox/service/browse_request.h"
#include "sandbox/service/browse_response.h"
#include "sandbox/service/browse_search.h"
#include "sandbox/service/json_writer.h"
#include "sandbox/service/token_endpoint.h"

namespace sandbox {
namespace {

// Error answers are JSON documents sent with the error's own HTTP status.
Answer Refusal(const BrowseError& error) { return {error.Status, kJsonContentType, WriteBrowseErrors(error), true}; }

// What decides a search's matches: the marketplace and every parameter but limit and offset.
std::string MatchKey(const httplib::Request& request, const BrowseRequest& r) {
  std::string key(r.Site->GlobalId);
  // An absent parameter yields an empty value, so leaving one out and sending it empty give the
  // same key.
  for (const char* name : kEchoedParameters) key += JsonQuoted(request.get_param_value(name));
  return key;
}

}  // namespace

Answer BrowseEndpoint::Serve(const httplib::Request& request, const AckFault& fault, const std::string& baseUrl,
                             UtcMillis now) {
  ++requests_;
  if (!HasValidBearerToken(request, tokens_, now)) return Refusal(InvalidAccessToken());
  auto read = ReadBrowseRequest(request.params, request.get_header_value("X-EBAY-C-MARKETPLACE-ID"));
  if (auto* error = std::get_if<BrowseError>(&read)) return Refusal(*error);
  const BrowseRequest& r = std::get<BrowseRequest>(read);
  std::vector<BrowseError> warnings = r.Warnings;
  // Page number from offset and limit: offset 200 with limit 100 is page 3.
  const bool faultyPage = fault.AppliesTo(r.Offset / r.Limit + 1);
  if (fault.Ack == AckFault::Kind::Failure && faultyPage) return Refusal(InjectedBrowseError(fault.ErrorId));
  const MarketplaceListings& listings = *catalogue_.ForSite(r.Site->GlobalId, now);
  // Listings added since an earlier search make a new result: the count is part of the key.
  const std::string key = MatchKey(request, r) + "#" + std::to_string(listings.Listings().size());
  SearchMatches matches = matches_.Find(key, now);
  if (!matches) {
    auto matched = MatchBrowse(listings, catalogue_.Categories(), r, now);
    if (auto* error = std::get_if<BrowseError>(&matched)) {
      // Errors with a status other than 200 refuse the search; a 200 error becomes a warning and
      // the search answers with no matches.
      if (error->Status != 200) return Refusal(*error);
      // An unknown seller or category of the engine: answered, but nothing matches it.
      warnings.push_back(std::move(*error));
      matched = std::vector<uint32_t>();
    }
    matches = std::make_shared<const std::vector<uint32_t>>(std::move(std::get<std::vector<uint32_t>>(matched)));
    // Stored only when matching added no warning, so a search naming an unknown seller or category
    // is matched again each time.
    if (warnings.size() == r.Warnings.size()) matches_.Store(key, matches, now);
  }
  BrowseResult result = PageOfMatches(*matches, listings, r);
  // The skew changes only the reported total, floored at 0; the true total travels alongside it in
  // the page.
  const int64_t total = std::max<int64_t>(0, result.Total + totalSkew_);
  const BrowsePage page{request.params, r, total, result.Total, std::move(result.Items)};
  // Added after the match list is cached, so an injected warning never reaches the cache.
  if (fault.Ack == AckFault::Kind::Warning && faultyPage) warnings.push_back(InjectedBrowseError(fault.ErrorId));
  const BrowseItemContext items{listings, catalogue_.Categories(), baseUrl, r.Pickup, r.Extended};
  return {200, kJsonContentType, WriteBrowseAnswer(page, items, warnings), true};
}

}  // namespace sandbox
