// POST /identity/v1/oauth2/token: eBay's client-credentials grant. The application key and the
// certificate key travel as HTTP Basic credentials; the answer carries an application access
// token, refusals carry OAuth's error shape ({"error":…,"error_description":…}).
#pragma once

#include <httplib.h>

#include <atomic>

#include "sandbox/service/answer.h"
#include "sandbox/service/credentials.h"
#include "sandbox/service/token_issuer.h"

namespace sandbox {

inline constexpr const char* kTokenPath = "/identity/v1/oauth2/token";
inline constexpr const char* kJsonContentType = "application/json";
// The scope of the public-data calls (Browse search), the one scope the sandbox grants.
inline constexpr std::string_view kPublicScope = "https://api.ebay.com/oauth/api_scope";

class TokenEndpoint {
 public:
  TokenEndpoint(TokenIssuer& issuer, const SandboxCredentials& credentials)
      : issuer_(issuer), credentials_(credentials) {}

  // Checked in this order: the client's credentials (401 invalid_client), the form body and its
  // grant_type (400 invalid_request, unsupported_grant_type), the scope (400 invalid_scope).
  Answer Serve(const httplib::Request& request, UtcMillis now);

  // Requests that reached the endpoint, granted or not.
  long long RequestCount() const { return requests_; }

 private:
  bool HasClientCredentials(const httplib::Request& request) const;

  TokenIssuer& issuer_;
  const SandboxCredentials& credentials_;
  std::atomic<long long> requests_{0};
};

// Whether the request's "Authorization: Bearer <token>" names a token of `tokens` valid at `now`.
bool HasValidBearerToken(const httplib::Request& request, const TokenIssuer& tokens, UtcMillis now);

// "Basic " and the base64 of "user:password".
std::string BasicAuthorization(std::string_view user, std::string_view password);

}  // namespace sandbox
