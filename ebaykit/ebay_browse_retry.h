// When the Browse component asks again after a failed search call. eBay's Browse API answers a
// refused request (4xx) the same way however often it is asked, so it is not repeated; a token it
// no longer accepts (401) is renewed once; a full call quota (429) and eBay's own failures (5xx)
// pass, so those are asked again with a growing pause, or the pause eBay names in Retry-After as
// long as that stays short. A longer Retry-After, or a 429 that outlasts every attempt, means the
// application's daily call limit is used up.
#pragma once

#include <chrono>

#include "ebaykit/xeno_error.h"

// The error code of a search stopped by eBay's daily call limit.
inline constexpr const char* kBrowseDailyLimitCode = "DailyCallLimit";

enum class TBrowseRetryStep {
  Stop,          // the failure stands
  RenewToken,    // fetch a new application token and ask once more
  Repeat,        // ask again after Pause
  DailyLimit,    // the call quota is used up: stop and say so
};

struct TBrowseRetry {
  TBrowseRetryStep Step = TBrowseRetryStep::Stop;
  std::chrono::milliseconds Pause{0};
};

struct TBrowseRetryRule {
  static constexpr std::chrono::seconds MaxRetryAfter{10};  // a longer Retry-After is not waited for
  std::chrono::milliseconds FirstPause{1000};              // doubled after each repeat, at most MaxRetryAfter

  // `err`: the failed attempt (an HTTP status is entry 7 with the status as code); `attempt`: its
  // number, from 1; `attempts`: the configured number of attempts (0: as good as endless);
  // `retryAfterSeconds`: the answer's Retry-After, negative when it had none; `tokenRenewed`: a
  // 401 was already answered with a new token during this call.
  TBrowseRetry Next(const TXenoError& err, int attempt, int attempts, int retryAfterSeconds, bool tokenRenewed) const;
};

// The HTTP status of a failed attempt, 0 for a failure without one (connection, time-out).
int HttpStatusOf(const TXenoError& err);

// The rule every Browse component follows (tests shorten its pauses before they search).
TBrowseRetryRule& BrowseRetryRule();
