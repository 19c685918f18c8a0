/*
 * Implements the token store and its fetch. Fetch empties the store and posts the
 * client-credentials grant through the layer; on success Store keeps the token with its expiry
 * measured on the injected clock. Current then hands the token out until the renewal margin is
 * reached, and FLock guards the token and expiry in each of these.
 */
#include "ebaykit/ebay_oauth.h"

#include "ebaykit/ebay_browse.h"
#include "ebaykit/ebay_json.h"
#include "ebaykit/xwsdl_values.h"

namespace {

// Overwrites a buffer that held a secret before it is emptied.
void Wipe(std::string& text) {
  text.assign(text.size(), '\0');
  text.clear();
}

}  // namespace

std::string TeBayApplicationToken::Current() const {
  std::lock_guard guard(FLock);
  // Example: a token stored with 7200 s is returned for 6900 s; after that the empty result makes
  // callers fetch a new one.
  if (FToken.empty() || FClock() + RenewalMargin >= FExpires) return {};
  return FToken;
}

void TeBayApplicationToken::Store(std::string token, std::chrono::seconds expiresIn) {
  std::lock_guard guard(FLock);
  FToken = std::move(token);
  FExpires = FClock() + expiresIn;
}

void TeBayApplicationToken::Invalidate() {
  std::lock_guard guard(FLock);
  Wipe(FToken);
  FExpires = {};
}

std::string TeBayApplicationToken::GrantBody() {
  return "grant_type=client_credentials&scope=" + XenoUrlEncode(Scope);
}

std::string TeBayApplicationToken::BasicCredentials(const std::string& appId, const std::string& certId) {
  return "Basic " + XenoBase64Encode(appId + ":" + certId, 0);
}

bool TeBayApplicationToken::Fetch(TeBayHTTPLayer& layer, const TeBaySession& session, const TeBayHTTP& http,
                                  TXenoError& err, TXenoAbortFlag* abort) {
  // The old token is dropped first, so a failed fetch leaves no stale token behind.
  Invalidate();
  layer.RequestHeaderList() = {
      "Authorization: " + BasicCredentials(session.AppID(), session.CertID()),
      "Content-Type: application/x-www-form-urlencoded",
      "Accept: application/json",
  };
  layer.RequestStream() = GrantBody();
  const bool sent =
      layer.Call(session.IdentityUrl(), "POST", http.Compression(), http.TimeOut(), http.Retries(), err, abort);
  // The header lines hold the base64 credentials, so they are overwritten before the list is
  // cleared.
  for (std::string& line : layer.RequestHeaderList()) Wipe(line);
  layer.RequestHeaderList().clear();
  layer.RequestStream().clear();
  if (!sent) {
    std::string error, description;
    // When the error body is no readable OAuth error, the transport's error stays in err.
    if (ReadOAuthErrorAnswer(layer.ErrorStream(), error, description)) err.Set(xeEbayError, description, error);
    layer.ErrorStream().clear();
    return false;
  }
  std::string token;
  int64_t expiresIn = 0;
  const bool read = ReadOAuthTokenAnswer(layer.ResponseStream(), token, expiresIn);
  Wipe(layer.ResponseStream());
  if (!read) {
    err.Set(xeXmlResponse, "OAuth token");
    return false;
  }
  Store(std::move(token), std::chrono::seconds(expiresIn));
  err.Clear();
  return true;
}
