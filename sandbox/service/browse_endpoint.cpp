#include "sandbox/service/browse_endpoint.h"

#include <variant>

#include "sandbox/service/browse_request.h"
#include "sandbox/service/browse_response.h"
#include "sandbox/service/browse_search.h"
#include "sandbox/service/json_writer.h"
#include "sandbox/service/token_endpoint.h"

namespace sandbox {
namespace {

Answer Refusal(const BrowseError& error) { return {error.Status, kJsonContentType, WriteBrowseErrors(error), true}; }

// What decides a search's matches: the marketplace and every parameter but limit and offset.
std::string MatchKey(const httplib::Request& request, const BrowseRequest& r) {
  std::string key(r.Site->GlobalId);
  for (const char* name : kEchoedParameters) key += JsonQuoted(request.get_param_value(name));
  return key;
}

}  // namespace

bool BrowseEndpoint::Authorized(const httplib::Request& request, UtcMillis now) const {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  return header.starts_with(kBearer) && tokens_.IsValid(std::string_view(header).substr(kBearer.size()), now);
}

Answer BrowseEndpoint::Serve(const httplib::Request& request, const AckFault& fault, const std::string& baseUrl,
                             UtcMillis now) {
  ++requests_;
  if (!Authorized(request, now)) return Refusal(InvalidAccessToken());
  auto read = ReadBrowseRequest(request.params, request.get_header_value("X-EBAY-C-MARKETPLACE-ID"));
  if (auto* error = std::get_if<BrowseError>(&read)) return Refusal(*error);
  if (fault.Ack == AckFault::Kind::Failure) return Refusal(InjectedBrowseError(fault.ErrorId));
  const BrowseRequest& r = std::get<BrowseRequest>(read);
  const MarketplaceListings& listings = *catalogue_.ForSite(r.Site->GlobalId);
  const std::string key = MatchKey(request, r);
  BrowseMatches matches = matches_.Find(key, now);
  if (!matches) {
    auto matched = MatchBrowse(listings, catalogue_.Categories(), r, now);
    if (auto* error = std::get_if<BrowseError>(&matched)) return Refusal(*error);
    matches = std::make_shared<const std::vector<uint32_t>>(std::move(std::get<std::vector<uint32_t>>(matched)));
    matches_.Store(key, matches, now);
  }
  BrowseResult result = PageOfMatches(*matches, listings, r);
  const BrowsePage page{request.params, r, result.Total, std::move(result.Items)};
  std::optional<BrowseError> warning;
  if (fault.Ack == AckFault::Kind::Warning) warning = InjectedBrowseError(fault.ErrorId);
  const BrowseItemContext items{listings, catalogue_.Categories(), baseUrl, r.Pickup};
  return {200, kJsonContentType, WriteBrowseAnswer(page, items, warning), true};
}

}  // namespace sandbox
