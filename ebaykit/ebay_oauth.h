// The OAuth application access token of eBay's client-credentials grant: fetched from the token
// service with the application and certificate keys, kept in memory until five minutes before it
// expires, and dropped when a service refuses it. It is a secret: it lives in this object and in
// the header line of the call that uses it, and is never written to a file, a log or a message.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "ebaykit/ebay_http.h"
#include "ebaykit/ebay_http_layer.h"
#include "ebaykit/ebay_session.h"
#include "ebaykit/xeno_abort.h"
#include "ebaykit/xeno_error.h"

class TeBayApplicationToken {
 public:
  using TTimePoint = std::chrono::steady_clock::time_point;
  using TClock = std::function<TTimePoint()>;

  static constexpr const char* Scope = "https://api.ebay.com/oauth/api_scope";
  // A token is renewed this long before eBay lets it expire.
  static constexpr std::chrono::minutes RenewalMargin{5};

  explicit TeBayApplicationToken(TClock clock = &std::chrono::steady_clock::now) : FClock(std::move(clock)) {}
  TeBayApplicationToken(const TeBayApplicationToken&) = delete;
  TeBayApplicationToken& operator=(const TeBayApplicationToken&) = delete;

  // The clock the lifetime is measured with (tests move it on).
  void SetClock(TClock clock) {
    std::lock_guard guard(FLock);
    FClock = std::move(clock);
  }

  // The kept token while it has more than the renewal margin left; empty otherwise.
  std::string Current() const;
  void Store(std::string token, std::chrono::seconds expiresIn);
  // Forgets the token, e.g. after a service refused it.
  void Invalidate();
  // Held while one of several users of the token fetches it, so that the others wait for it
  // instead of asking the token service as well.
  std::unique_lock<std::mutex> LockForFetch() { return std::unique_lock(FFetchLock); }

  // Asks the token service (the session's IdentityUrl) for a new token through `layer`, with the
  // settings' compression, time-out and retries, and keeps it. On failure `err` says why: the
  // transport's error, or entry 5 with the service's error text and code, or entry 4 for an
  // answer without a token. The layer's bodies hold nothing of the token afterwards.
  bool Fetch(TeBayHTTPLayer& layer, const TeBaySession& session, const TeBayHTTP& http, TXenoError& err,
             TXenoAbortFlag* abort);

  // The request body of the grant.
  static std::string GrantBody();
  // "Basic " + base64 of "AppID:CertID".
  static std::string BasicCredentials(const std::string& appId, const std::string& certId);

 private:
  TClock FClock;
  mutable std::mutex FLock;
  std::mutex FFetchLock;
  std::string FToken;
  TTimePoint FExpires{};
};
