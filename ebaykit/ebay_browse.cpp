#include "ebaykit/ebay_browse.h"

#include <algorithm>
#include <thread>

#include "ebaykit/ebay_browse_retry.h"
#include "ebaykit/ebay_curl_http_layer.h"
#include "ebaykit/ebay_json.h"

namespace {

// Room after the body that the JSON reader may look into.
constexpr size_t kJsonPadding = 64;

// Waits `pause`, or less when the call is aborted meanwhile (false then).
bool Wait(std::chrono::milliseconds pause, const TXenoAbortFlag& abort) {
  constexpr std::chrono::milliseconds kStep{20};
  for (auto waited = std::chrono::milliseconds(0); waited < pause && !abort; waited += kStep)
    std::this_thread::sleep_for(std::min(kStep, pause - waited));
  return !abort;
}

// The answer's Retry-After; only the curl transport reads the response headers.
int RetryAfterSeconds(TeBayHTTPLayer& layer) {
  const auto* curl = dynamic_cast<const TeBayCurlHTTPLayer*>(&layer);
  return curl ? curl->RetryAfterSeconds() : -1;
}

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
  // One attempt at a time: DoCall decides by the answer whether to ask again.
  const TeBayHTTP& http = *HTTP();
  return layer.Call(url, "GET", http.Compression(), http.TimeOut(), 1, FErr, &FAbort) && !FAbort;
}

bool TeBayBrowse::DoCall() {
  if (FAbort) return false;
  SetRequestType("search");
  FResponseBody.clear();
  HTTPLayer().SetReadErrorBody(true);
  const int attempts = HTTP()->Retries();
  bool renewed = false;
  TBrowseRetry next;
  for (int attempt = 1;; ++attempt) {
    std::string token;
    if (!EnsureToken(token)) return false;
    const bool sent = SendSearch(token);
    token.assign(token.size(), '\0');
    if (sent) return ReadPage();
    if (FAbort) return false;
    next = BrowseRetryRule().Next(FErr, attempt, attempts, RetryAfterSeconds(HTTPLayer()), renewed);
    if (next.Step == TBrowseRetryStep::RenewToken) {
      // A token eBay no longer accepts is fetched once more, and the page asked for again.
      FToken.Invalidate();
      renewed = true;
      --attempt;
      continue;
    }
    if (next.Step != TBrowseRetryStep::Repeat) break;
    if (!Wait(next.Pause, FAbort)) return false;
  }
  ReadErrorBody();
  if (next.Step == TBrowseRetryStep::DailyLimit) FErr.Set(xeEbayError, "Too many requests", kBrowseDailyLimitCode);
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
