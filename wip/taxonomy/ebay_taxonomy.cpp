/*
 * Sends the Taxonomy component's requests: AskTreeId or AskTree stores the path and query of the
 * next call, and DoCall sends it as a bearer-authorised GET to the base URL followed by that path.
 * The application token comes from FToken; it is fetched when empty, and fetched once more after a
 * 401 answer. A body that is a JSON object is moved into FResponseBody. On failure, the first REST
 * error found, if any, goes into FErr, and the error body goes into FXMLResponseStream.
 */
#include "ebaykit/ebay_taxonomy.h"

#include "ebaykit/ebay_browse.h"
#include "ebaykit/ebay_json.h"

namespace {

// A 401 is reported as a transport error with the code "401".
bool IsAuthenticationFailure(const TXenoError& err) { return err.EType == xekTransport && err.ECode == "401"; }

}  // namespace

void TeBayTaxonomy::SetBaseUrl(std::string url) {
  CheckNotBusy();
  FBaseUrl = std::move(url);
}

void TeBayTaxonomy::AskTreeId(const std::string& marketplaceId) {
  CheckNotBusy();
  SetRequestType("getDefaultCategoryTreeId");
  FPathAndQuery = std::string(TreeIdPath) + "?marketplace_id=" + XenoUrlEncode(marketplaceId);
}

void TeBayTaxonomy::AskTree(const std::string& categoryTreeId) {
  CheckNotBusy();
  SetRequestType("getCategoryTree");
  FPathAndQuery = std::string(TreePath) + XenoUrlEncode(categoryTreeId);
}

const std::string& TeBayTaxonomy::ResponseBody() const {
  CheckNotBusy();
  return FResponseBody;
}

bool TeBayTaxonomy::IsSessionValid() {
  const TeBaySession* session = Session();
  // Besides the application keys and identity URL, a base URL and a request chosen by AskTreeId or
  // AskTree are both required.
  return session && !session->AppID().empty() && !session->CertID().empty() && !session->IdentityUrl().empty() &&
         !FBaseUrl.empty() && !FPathAndQuery.empty();
}

bool TeBayTaxonomy::EnsureToken(std::string& token) {
  token = FToken.Current();
  if (!token.empty()) return true;
  // A failed fetch or an abort during it ends the call.
  if (!FToken.Fetch(HTTPLayer(), *Session(), *HTTP(), FErr, &FAbort) || FAbort) return false;
  token = FToken.Current();
  return !token.empty();
}

bool TeBayTaxonomy::Send(const std::string& token) {
  TeBayHTTPLayer& layer = HTTPLayer();
  const std::string url = FBaseUrl + FPathAndQuery;
  layer.RequestHeaderList() = {"Authorization: Bearer " + token, "Accept: application/json"};
  layer.RequestStream().clear();
  FXMLRequestStream = url;
  const TeBayHTTP& http = *HTTP();
  // Always compressed: a whole tree shrinks to a tenth.
  return layer.Call(url, "GET", true, http.TimeOut(), http.Retries(), FErr, &FAbort) && !FAbort;
}

bool TeBayTaxonomy::DoCall() {
  if (FAbort) return false;
  FResponseBody.clear();
  TeBayHTTPLayer& layer = HTTPLayer();
  layer.SetReadErrorBody(true);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string token;
    if (!EnsureToken(token)) return false;
    const bool sent = Send(token);
    // The token and the header lines holding it are overwritten in place with zero bytes as soon
    // as the request is done.
    token.assign(token.size(), '\0');
    for (std::string& line : layer.RequestHeaderList()) line.assign(line.size(), '\0');
    if (sent) {
      std::string& body = layer.ResponseStream();
      // A body that is not a JSON object fails the call with xeXmlResponse.
      if (!IsJsonObject(body)) {
        FErr.Set(xeXmlResponse);
        return false;
      }
      FResponseBody = std::move(body);
      FSuccess = true;
      return !FAbort;
    }
    if (FAbort) return false;
    // A token eBay no longer accepts is fetched once more.
    if (attempt == 0 && IsAuthenticationFailure(FErr)) {
      FToken.Invalidate();
      continue;
    }
    break;
  }
  std::string code, message;
  // An eBay error code, when the error body has one, replaces the transport error in FErr.
  if (ReadFirstRestError(layer.ErrorStream(), "errors", code, message) && !code.empty())
    FErr.Set(xeEbayError, message, code);
  FXMLResponseStream = layer.ErrorStream();
  layer.ErrorStream().clear();
  return false;
}
