#include "ebaykit/ebay_browse.h"

#include <algorithm>

#include "ebaykit/ebay_json.h"

namespace {

// Room after the body that the JSON reader may look into.
constexpr size_t kJsonPadding = 64;

// The status eBay answers a missing, expired or refused token with.
bool IsAuthenticationFailure(const TXenoError& err) { return err.EType == xekTransport && err.ECode == "401"; }

}  // namespace

std::string XenoUrlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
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
  EndUserContext.clear();
}

void TeBayBrowseSearchRequest::SetParam(const std::string& name, std::string value) {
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
    text += name + '=' + XenoUrlEncode(value);
  }
  return text;
}

std::vector<std::string> TeBayBrowseSearchRequest::HeaderLines() const {
  std::vector<std::string> lines;
  if (!MarketplaceId.empty()) lines.push_back("X-EBAY-C-MARKETPLACE-ID: " + MarketplaceId);
  if (!EndUserContext.empty()) {
    // Only the value after each '=' of a name=value pair is encoded: contextualLocation=country%3DDE...
    const size_t eq = EndUserContext.find('=');
    const std::string value = eq == std::string::npos ? EndUserContext
                                                      : EndUserContext.substr(0, eq + 1) +
                                                            XenoUrlEncode(EndUserContext.substr(eq + 1));
    lines.push_back("X-EBAY-C-ENDUSERCTX: " + value);
  }
  lines.emplace_back("Accept: application/json");
  return lines;
}

TeBayBrowseSearchRequest& TeBayBrowse::SearchRequest() {
  CheckNotBusy();
  return FSearchRequest;
}

const std::string& TeBayBrowse::ResponseBody() const {
  CheckNotBusy();
  return FResponseBody;
}

bool TeBayBrowse::IsSessionValid() {
  const TeBaySession* session = Session();
  return session && !session->AppID().empty() && !session->CertID().empty() && !session->IdentityUrl().empty() &&
         !session->BrowseUrl().empty();
}

bool TeBayBrowse::EnsureToken(std::string& token) {
  token = FToken.Current();
  if (!token.empty()) return true;
  ++FTokenRequests;
  if (!FToken.Fetch(HTTPLayer(), *Session(), *HTTP(), FErr, &FAbort) || FAbort) return false;
  token = FToken.Current();
  return !token.empty();
}

bool TeBayBrowse::SendSearch(const std::string& token) {
  TeBayHTTPLayer& layer = HTTPLayer();
  const std::string url = Session()->BrowseUrl() + SearchPath + "?" + FSearchRequest.QueryString();
  layer.RequestHeaderList() = FSearchRequest.HeaderLines();
  layer.RequestHeaderList().insert(layer.RequestHeaderList().begin(), "Authorization: Bearer " + token);
  layer.RequestStream().clear();
  FXMLRequestStream = url;  // what was asked for; the token is not part of it
  return SendRequest(url, "GET");
}

bool TeBayBrowse::DoCall() {
  if (FAbort) return false;
  SetRequestType("search");
  FResponseBody.clear();
  HTTPLayer().SetReadErrorBody(true);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string token;
    if (!EnsureToken(token)) return false;
    const bool sent = SendSearch(token);
    token.assign(token.size(), '\0');
    if (sent) return ReadPage();
    if (FAbort) return false;
    // A token eBay no longer accepts is fetched once more, and the page asked for again.
    if (attempt == 0 && IsAuthenticationFailure(FErr)) {
      FToken.Invalidate();
      continue;
    }
    break;
  }
  ReadErrorBody();
  return false;
}

void TeBayBrowse::ReadErrorBody() {
  TeBayHTTPLayer& layer = HTTPLayer();
  std::string code, message;
  if (ReadFirstRestError(layer.ErrorStream(), "errors", code, message) && !code.empty())
    FErr.Set(xeEbayError, message, code);
  FXMLResponseStream = layer.ErrorStream();
  layer.ErrorStream().clear();
}

bool TeBayBrowse::ReadPage() {
  if (FAbort) return false;
  std::string& body = HTTPLayer().ResponseStream();
  if (!IsJsonObject(body)) {
    FErr.Set(xeXmlResponse);
    body.clear();
    return false;
  }
  // Only an answer that names the lists is read a second time for them.
  std::string code, message;
  if (body.find("\"errors\"") != std::string::npos && ReadFirstRestError(body, "errors", code, message)) {
    FErr.Set(xeEbayError, message, code);
    return false;
  }
  if (body.find("\"warnings\"") != std::string::npos && ReadFirstRestError(body, "warnings", code, message) &&
      !code.empty())
    FErr.Set(xeEbayWarning, message, code);
  FResponseBody.reserve(body.size() + kJsonPadding);
  FResponseBody.assign(body);
  FSuccess = true;
  return !FAbort;
}
