/*
 * Serves the client-credentials token request and checks both Authorization forms the endpoints
 * use. Serve first checks the Basic credentials against the sandbox's application and certificate
 * keys. It then checks the form body's grant_type and its scope. Only after that does it ask the
 * shared TokenIssuer for a token, and every refusal is built by OAuthRefusal. HasValidBearerToken
 * is the check other endpoints make against the tokens issued here, and BasicAuthorization builds
 * the header that HasClientCredentials accepts.
 */
#include "sandbox/service/token_endpoint.h"

#include "sandbox/service/base64.h"
#include "sandbox/service/json_writer.h"

namespace sandbox {
namespace {

// Folds only ASCII capitals, so "basic " and "BASIC " both match "Basic ".
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

Answer OAuthRefusal(int status, std::string_view error, std::string_view description) {
  JsonWriter json;
  json.BeginObject().Member("error", error).Member("error_description", description).EndObject();
  return {status, kJsonContentType, json.Take(), true};
}

// Every scope of the space-separated list must be one the sandbox grants.
bool IsGrantedScope(std::string_view scopes) {
  // Doubled blanks leave empty pieces, which are skipped; any records a real scope, so an empty or
  // all-blank list is refused, and so is a missing scope parameter, which reads as empty.
  bool any = false;
  while (!scopes.empty()) {
    const size_t blank = scopes.find(' ');
    const std::string_view scope = scopes.substr(0, blank);
    if (!scope.empty()) {
      if (scope != kPublicScope) return false;
      any = true;
    }
    scopes = blank == std::string_view::npos ? std::string_view() : scopes.substr(blank + 1);
  }
  return any;
}

}  // namespace

bool HasValidBearerToken(const httplib::Request& request, const TokenIssuer& tokens, UtcMillis now) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  // The scheme must be written with exactly this case, unlike Basic; the token is the rest of the
  // header, e.g. "Bearer abc" checks "abc".
  return header.starts_with(kBearer) && tokens.IsValid(std::string_view(header).substr(kBearer.size()), now);
}

std::string BasicAuthorization(std::string_view user, std::string_view password) {
  return "Basic " + Base64Encode(std::string(user) + ":" + std::string(password));
}

bool TokenEndpoint::HasClientCredentials(const httplib::Request& request) const {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kBasic = "Basic ";
  if (!StartsWithIgnoringCase(header, kBasic)) return false;
  const auto decoded = Base64Decode(std::string_view(header).substr(kBasic.size()));
  // A header that is not base64 decodes to nothing and fails; an empty AppID refuses every client,
  // so ":" alone can never pass.
  return decoded && !credentials_.AppID.empty() && *decoded == credentials_.AppID + ":" + credentials_.CertID;
}

Answer TokenEndpoint::Serve(const httplib::Request& request, UtcMillis now) {
  ++requests_;
  if (!HasClientCredentials(request)) return OAuthRefusal(401, "invalid_client", "client authentication failed");
  // A prefix test, so a parameter such as "; charset=utf-8" after the media type still counts as a
  // form.
  const bool form = request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
  if (!form || !request.has_param("grant_type"))
    return OAuthRefusal(400, "invalid_request", "request is missing a required parameter or malformed.");
  if (request.get_param_value("grant_type") != "client_credentials")
    return OAuthRefusal(400, "unsupported_grant_type", "grant type in request is not supported by the authorization server");
  if (!IsGrantedScope(request.get_param_value("scope")))
    return OAuthRefusal(400, "invalid_scope",
                        "The requested scope is invalid, unknown, malformed, or exceeds the scope granted to the client");
  const TokenGrant grant = issuer_.Issue(now);
  JsonWriter json;
  json.BeginObject()
      .Member("access_token", grant.AccessToken)
      .Member("expires_in", grant.ExpiresInSeconds)
      .Member("token_type", "Application Access Token")
      .EndObject();
  return {200, kJsonContentType, json.Take(), true};
}

}  // namespace sandbox
