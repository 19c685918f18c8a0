#include "ebaykit/ebay_rest.h"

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

const std::string& TeBayRestService::ResponseBody() const {
  CheckNotBusy();
  return FResponseBody;
}

void TeBayRestService::ShareApplicationToken(TeBayApplicationToken& token) {
  CheckNotBusy();
  FToken = &token;
}

bool TeBayRestService::IsSessionValid() {
  const TeBaySession* session = Session();
  return session && !session->AppID().empty() && !session->CertID().empty() && !session->IdentityUrl().empty() &&
         !ServiceUrl().empty();
}

bool TeBayRestService::EnsureToken(std::string& token) {
  token = FToken->Current();
  if (!token.empty()) return true;
  // Components sharing the token fetch it one at a time: the others then find it kept.
  std::unique_lock fetching = FToken->LockForFetch();
  token = FToken->Current();
  if (!token.empty() || FAbort) return !token.empty();
  ++FTokenRequests;
  if (!FToken->Fetch(HTTPLayer(), *Session(), *HTTP(), FErr, &FAbort) || FAbort) return false;
  token = FToken->Current();
  return !token.empty();
}

bool TeBayRestService::Send(const TRestRequest& request, const std::string& token) {
  TeBayHTTPLayer& layer = HTTPLayer();
  layer.RequestHeaderList() = request.HeaderLines;
  layer.RequestHeaderList().insert(layer.RequestHeaderList().begin(), "Authorization: Bearer " + token);
  layer.RequestStream().clear();
  FXMLRequestStream = request.Url;  // what was asked for; the token is not part of it
  // One attempt at a time: DoCall decides by the answer whether to ask again.
  return layer.Call(request.Url, "GET", request.Compressed, HTTP()->TimeOut(), 1, FErr, &FAbort) && !FAbort;
}

bool TeBayRestService::DoCall() {
  if (FAbort) return false;
  SetRequestType(CallName());
  FResponseBody.clear();
  HTTPLayer().SetReadErrorBody(true);
  const TRestRequest request = BuildRequest();
  const int attempts = HTTP()->Retries();
  bool renewed = false;
  TBrowseRetry next;
  for (int attempt = 1;; ++attempt) {
    std::string token;
    if (!EnsureToken(token)) return false;
    const bool sent = Send(request, token);
    token.assign(token.size(), '\0');
    if (sent) return ReadAnswer();
    if (FAbort) return false;
    next = BrowseRetryRule().Next(FErr, attempt, attempts, RetryAfterSeconds(HTTPLayer()), renewed);
    if (next.Step == TBrowseRetryStep::RenewToken) {
      // A token eBay no longer accepts is fetched once more, and the call made again.
      FToken->Invalidate();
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

void TeBayRestService::ReadErrorBody() {
  TeBayHTTPLayer& layer = HTTPLayer();
  std::string code, message;
  if (ReadFirstRestError(layer.ErrorStream(), "errors", code, message) && !code.empty())
    FErr.Set(xeEbayError, message, code);
  FXMLResponseStream = layer.ErrorStream();
  layer.ErrorStream().clear();
}

bool TeBayRestService::ReadAnswer() {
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
