/*
 * Builds the JSON answer of one Browse search page, together with the page addresses it links to.
 * WriteBrowseAnswer writes the paging members, then the items through WriteItemSummary, then the
 * warnings.
 */
#include "sandbox/service/browse_response.h"

#include <algorithm>

#include "sandbox/service/browse_endpoint.h"
#include "sandbox/service/ebay_texts.h"

namespace sandbox {

// The echoed parameters keep their fixed order and are URL-encoded, and limit and offset always
// come last, as in "?q=shoe&limit=50&offset=100".
std::string BrowsePageUrl(const std::string& baseUrl, const httplib::Params& params, int limit, int offset) {
  std::string url = baseUrl + kBrowseSearchPath + "?";
  for (const char* name : kEchoedParameters) {
    const auto found = params.find(name);
    if (found != params.end()) url += std::string(name) + "=" + UrlEncode(found->second) + "&";
  }
  return url + "limit=" + std::to_string(limit) + "&offset=" + std::to_string(offset);
}

std::string WriteBrowseAnswer(const BrowsePage& page, const BrowseItemContext& items,
                              const std::vector<BrowseError>& warnings) {
  const BrowseRequest& r = page.Request;
  const int64_t reachable = std::min<int64_t>(page.Matches, kMaxBrowseListings);
  JsonWriter json;
  json.BeginObject()
      .Member("href", BrowsePageUrl(items.BaseUrl, page.Params, r.Limit, r.Offset))
      .Member("total", page.Total);
  // With 120 matches and limit 50, offset 50 gets a next page at 100, but offset 100 gets none,
  // since 150 is not below 120. Beyond 10,000 matches the cap ends paging instead.
  if (r.Offset + r.Limit < reachable)
    json.Member("next", BrowsePageUrl(items.BaseUrl, page.Params, r.Limit, r.Offset + r.Limit));
  if (r.Offset > 0)
    json.Member("prev", BrowsePageUrl(items.BaseUrl, page.Params, r.Limit, std::max(0, r.Offset - r.Limit)));
  json.Member("limit", r.Limit).Member("offset", r.Offset);
  if (!page.Items.empty()) {
    json.Key("itemSummaries").BeginArray();
    for (const Listing* listing : page.Items) WriteItemSummary(json, *listing, items);
    json.EndArray();
  }
  if (!warnings.empty()) {
    json.Key("warnings").BeginArray();
    for (const BrowseError& warning : warnings) WriteBrowseErrorEntry(json, warning);
    json.EndArray();
  }
  return json.EndObject().Take();
}

}  // namespace sandbox
