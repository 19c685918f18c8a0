/*
 * Builds the GET of eBay's item search. The request keeps its query parameters in insertion order
 * along with its context headers, and the component joins the session's BrowseUrl, SearchPath, '?'
 * and the query string into the URL, passing the header lines and the compression setting.
 */
#include "ebaykit/ebay_browse.h"

#include <algorithm>

std::string XenoUrlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Each byte is encoded on its own, so a space becomes "%20" (high nibble 2, low nibble 0) and
  // UTF-8 "é" (C3 A9) becomes "%C3%A9".
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void TeBayBrowseSearchRequest::Clear() {
  Query.clear();
  MarketplaceId.clear();
  AcceptLanguage.clear();
  EndUserContext.clear();
}

void TeBayBrowseSearchRequest::SetParam(const std::string& name, std::string value) {
  // A name already present keeps its position and only its value changes; names are compared
  // exactly, case included.
  const auto it = std::find_if(Query.begin(), Query.end(), [&](const auto& p) { return p.first == name; });
  if (it != Query.end()) it->second = std::move(value);
  else Query.emplace_back(name, std::move(value));
}

std::string TeBayBrowseSearchRequest::Param(const std::string& name) const {
  const auto it = std::find_if(Query.begin(), Query.end(), [&](const auto& p) { return p.first == name; });
  return it == Query.end() ? std::string() : it->second;
}

std::string TeBayBrowseSearchRequest::QueryString() const {
  std::string text;
  for (const auto& [name, value] : Query) {
    if (!text.empty()) text += '&';
    // Names go out as given and only values are encoded: ("q","red shoes"),("limit","5") gives
    // "q=red%20shoes&limit=5".
    text += name + '=' + XenoUrlEncode(value);
  }
  return text;
}

std::vector<std::string> TeBayBrowseSearchRequest::HeaderLines() const {
  std::vector<std::string> lines;
  if (!MarketplaceId.empty()) lines.push_back("X-EBAY-C-MARKETPLACE-ID: " + MarketplaceId);
  if (!AcceptLanguage.empty()) lines.push_back("Accept-Language: " + AcceptLanguage);
  if (!EndUserContext.empty()) {
    // Only the value after each '=' of a name=value pair is encoded: contextualLocation=country%3DDE...
    const size_t eq = EndUserContext.find('=');
    // Everything after the first '=' is encoded, later '=' and ',' included:
    // "contextualLocation=country=DE,zip=10115" becomes
    // "contextualLocation=country%3DDE%2Czip%3D10115"; text without '=' goes unchanged.
    const std::string value = eq == std::string::npos ? EndUserContext
                                                      : EndUserContext.substr(0, eq + 1) +
                                                            XenoUrlEncode(EndUserContext.substr(eq + 1));
    lines.push_back("X-EBAY-C-ENDUSERCTX: " + value);
  }
  lines.emplace_back("Accept: application/json");
  return lines;
}

TeBayBrowseSearchRequest& TeBayBrowse::SearchRequest() {
  // Raises EeBayBusy while a call runs, so the request cannot change under the worker reading it.
  CheckNotBusy();
  return FSearchRequest;
}

std::string TeBayBrowse::ServiceUrl() const { return Session()->BrowseUrl(); }

TeBayRestService::TRestRequest TeBayBrowse::BuildRequest() const {
  return {Session()->BrowseUrl() + SearchPath + "?" + FSearchRequest.QueryString(), FSearchRequest.HeaderLines(),
          HTTP()->Compression()};
}
