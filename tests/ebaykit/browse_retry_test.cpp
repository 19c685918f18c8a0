// The Browse component's rule for asking again after a failed search call, per status.
#include <gtest/gtest.h>

#include "ebaykit/ebay_browse_retry.h"

namespace {

using namespace std::chrono_literals;
using S = TBrowseRetryStep;

TXenoError Status(int status) {
  TXenoError err;
  err.Set(xeHttp, "HTTP Response Code", std::to_string(status));
  return err;
}

TXenoError NoAnswer() {
  TXenoError err;
  err.Set(xeHttpLayer, "HttpSendRequest", "0x7");
  return err;
}

struct RetryCase {
  const char* name;
  TXenoError err;
  int attempt;
  int attempts;
  int retryAfter;  // seconds; -1: no header
  bool renewed;
  S step;
  std::chrono::milliseconds pause;
};

class BrowseRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(BrowseRetry, DecidesByStatusAttemptAndRetryAfter) {
  const RetryCase& c = GetParam();
  const TBrowseRetry next = TBrowseRetryRule().Next(c.err, c.attempt, c.attempts, c.retryAfter, c.renewed);
  EXPECT_EQ(next.Step, c.step);
  if (c.step == S::Repeat) {
    EXPECT_EQ(next.Pause, c.pause);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrowseRetry,
    ::testing::Values(
        RetryCase{"BadRequestIsNotRepeated", Status(400), 1, 3, -1, false, S::Stop, 0ms},
        RetryCase{"NotFoundIsNotRepeated", Status(404), 1, 3, -1, false, S::Stop, 0ms},
        RetryCase{"ConflictIsNotRepeated", Status(409), 1, 3, -1, false, S::Stop, 0ms},
        RetryCase{"UnauthorizedRenewsTheTokenOnce", Status(401), 1, 3, -1, false, S::RenewToken, 0ms},
        RetryCase{"UnauthorizedAfterRenewalStops", Status(401), 1, 3, -1, true, S::Stop, 0ms},
        RetryCase{"ServerErrorWaitsOneSecond", Status(500), 1, 3, -1, false, S::Repeat, 1000ms},
        RetryCase{"ThePauseGrows", Status(503), 2, 3, -1, false, S::Repeat, 2000ms},
        RetryCase{"ThePauseStaysWithinTenSeconds", Status(502), 6, 0, -1, false, S::Repeat, 10000ms},
        RetryCase{"ServerErrorOnTheLastAttemptStops", Status(503), 3, 3, -1, false, S::Stop, 0ms},
        RetryCase{"TooManyRequestsHonoursRetryAfter", Status(429), 1, 3, 2, false, S::Repeat, 2000ms},
        RetryCase{"RetryAfterOfTenSecondsIsWaitedFor", Status(429), 1, 3, 10, false, S::Repeat, 10000ms},
        RetryCase{"RetryAfterZeroAsksAtOnce", Status(503), 1, 3, 0, false, S::Repeat, 0ms},
        RetryCase{"LongerRetryAfterIsTheDailyLimit", Status(429), 1, 3, 11, false, S::DailyLimit, 0ms},
        RetryCase{"PersistingTooManyRequestsIsTheDailyLimit", Status(429), 3, 3, 1, false, S::DailyLimit, 0ms},
        RetryCase{"LongRetryAfterOnAServerErrorStops", Status(503), 1, 3, 60, false, S::Stop, 0ms},
        RetryCase{"NoAnswerIsAskedAgainAtOnce", NoAnswer(), 1, 3, -1, false, S::Repeat, 0ms},
        RetryCase{"NoAnswerOnTheLastAttemptStops", NoAnswer(), 3, 3, -1, false, S::Stop, 0ms},
        RetryCase{"OneAttemptConfiguredIsNeverRepeated", Status(500), 1, 1, -1, false, S::Stop, 0ms}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

}  // namespace
