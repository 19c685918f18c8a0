/*
 * Decides, from one failed Browse attempt, whether to stop, renew the token, repeat after a pause
 * or report the daily limit.
 */
#include "ebaykit/ebay_browse_retry.h"

#include <algorithm>
#include <charconv>

int HttpStatusOf(const TXenoError& err) {
  if (err.EType != xekTransport) return 0;
  int status = 0;
  // The whole code must be a number in 100..599: "503" gives 503, but "0x1C" stops after the "0"
  // and gives 0.
  const auto [end, ec] = std::from_chars(err.ECode.data(), err.ECode.data() + err.ECode.size(), status);
  if (ec != std::errc() || end != err.ECode.data() + err.ECode.size() || status < 100 || status > 599) return 0;
  return status;
}

TBrowseRetry TBrowseRetryRule::Next(const TXenoError& err, int attempt, int attempts, int retryAfterSeconds,
                                    bool tokenRenewed) const {
  using S = TBrowseRetryStep;
  const int status = HttpStatusOf(err);
  const bool attemptsLeft = attempts <= 0 || attempt < attempts;
  if (status == 401) return {tokenRenewed ? S::Stop : S::RenewToken, {}};
  if (status == 0) return {attemptsLeft ? S::Repeat : S::Stop, {}};  // no answer: asked again at once, as before
  if (status != 429 && status < 500) return {S::Stop, {}};
  if (retryAfterSeconds > MaxRetryAfter.count()) return {status == 429 ? S::DailyLimit : S::Stop, {}};
  if (!attemptsLeft) return {status == 429 ? S::DailyLimit : S::Stop, {}};
  // Attempt 1 waits 1000 ms and attempt 3 waits 4000 ms; attempt 5 would wait 16000 ms and is cut
  // to 10000. A short Retry-After replaces this, so 3 gives 3000 ms.
  std::chrono::milliseconds pause = FirstPause * (1LL << std::min(attempt - 1, 16));
  pause = std::min<std::chrono::milliseconds>(pause, MaxRetryAfter);
  if (retryAfterSeconds >= 0) pause = std::chrono::seconds(retryAfterSeconds);
  return {S::Repeat, pause};
}

TBrowseRetryRule& BrowseRetryRule() {
  static TBrowseRetryRule rule;
  return rule;
}
