/*
 * Checks the daily call budget of watched searches. WatchBudget adds up the requests of one run,
 * multiplies them by the runs per day and compares the result with 80 % of a limit of 5,000. When
 * the calls do not fit, it proposes a sufficient interval and a German refusal. The tests also
 * cover the one-line summary of a budget and how many requests one search mask needs per run.
 */
#include "search/watch_budget.h"

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace {

// One budget scenario; sufficientInterval is 5 whenever 5 minutes already fit, and 0 when even one
// run a day is too many.
struct BudgetCase {
  const char* name;
  QList<int> requests;  // per watched search and run
  int interval;         // minutes
  long long callsPerDay;
  bool allowed;
  int sufficientInterval;
};

class Budget : public ::testing::TestWithParam<BudgetCase> {};

// Worked example: 20 searches every 7 minutes run ceil(1440/7) = 206 times, so 4,120 calls, above
// 4,000. At 8 minutes it is 180 runs and 3,600 calls, hence 8. The refusal text is empty exactly
// when the budget allows.
TEST_P(Budget, CountsTheCallsOfADayAndRefusesMoreThanFourFifthsOfTheLimit) {
  const BudgetCase& c = GetParam();
  const TWatchBudget b = WatchBudget(c.requests, c.interval);
  EXPECT_EQ(b.CallsPerDay, c.callsPerDay);
  EXPECT_EQ(b.Limit, 5000);
  EXPECT_EQ(b.Allowed, c.allowed);
  EXPECT_EQ(b.SufficientInterval, c.sufficientInterval);
  EXPECT_EQ(b.Refusal.isEmpty(), c.allowed);
}

// Runs per day: 1,440 minutes divided by the interval, a started run counted whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, Budget,
    ::testing::Values(BudgetCase{"NothingWatched", {}, 5, 0, true, 5},
                      BudgetCase{"OneSearchDefaultInterval", {1}, 15, 96, true, 5},
                      BudgetCase{"SplitTypoSearchCountsEachRequest", {3, 1}, 15, 384, true, 5},
                      BudgetCase{"TwentySearchesEveryFiveMinutes", QList<int>(20, 1), 5, 5760, false, 8},
                      BudgetCase{"StartedRunCountsWhole", QList<int>(20, 1), 7, 4120, false, 8},
                      BudgetCase{"ExactlyEightyPercent", QList<int>(25, 1), 9, 4000, true, 9},
                      BudgetCase{"OneCallOverEightyPercent", {25, 1}, 9, 4160, false, 10},
                      BudgetCase{"OncePerDay", {10}, 1440, 10, true, 5},
                      BudgetCase{"TooManyForAnyInterval", {4001}, 1440, 4001, false, 0}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

// Numbers in the refusal use German thousands separators, so 5760 reads "5.760".
TEST(BudgetRefusal, NamesTheCallsTheLimitAndASufficientInterval) {
  EXPECT_EQ(WatchBudget(QList<int>(20, 1), 5).Refusal,
            "Die beobachteten Suchen brauchen bei einem Abstand von 5 Minuten 5.760 Abrufe am Tag. "
            "eBay erlaubt einer Anwendung 5.000 Abrufe am Tag; Virelo nutzt davon höchstens 80 % (4.000).\n\n"
            "Wählen Sie einen Abstand von mindestens 8 Minuten.");
  EXPECT_TRUE(WatchBudget({4001}, 1440).Refusal.endsWith(
      "Auch bei einem Abstand von 1.440 Minuten wären es zu viele. Beobachten Sie weniger Suchen."));
}

// 5 requests times 96 runs give 480 calls, 9.6 % of 5,000, shown rounded as 10 %.
TEST(BudgetText, ShowsCallsLimitAndShare) {
  EXPECT_EQ(WatchBudgetText(WatchBudget({1, 4}, 15)), "480 Abrufe am Tag von 5.000 erlaubten (10 %)");
}

// The second argument bounds one request's expression: with a large bound all typo variants share
// one request, with a small one they are split.
TEST(WatchRequests, AreOneWithoutTypoSearchAndOnePerExpressionOfASplitOne) {
  TSearchMask mask;
  mask.SearchText = "kinderwagen";
  EXPECT_EQ(WatchRequestsPerRun(mask, 100), 1);
  mask.Tippfehler = true;
  EXPECT_EQ(WatchRequestsPerRun(mask, 100000), 1);  // every variant fits one expression
  EXPECT_GT(WatchRequestsPerRun(mask, 100), 1);
}

}  // namespace
