/*
 * Tests VersionNumber, which reads a version text as one decimal number or as nothing, and
 * TakeWeeklyUpdateCheck. That function decides against a given current time whether the weekly
 * check is due, and moves the last-check time to now only when it is. Both tests are tables of
 * named cases.
 */
#include <gtest/gtest.h>

#include "shell/version_number.h"
#include "shell/weekly_update_rule.h"

#include "../search/qstring_printer.h"

namespace {

struct NumberCase {
  const char* name;
  const char* text;
  std::optional<double> expected;
};

class VersionNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(VersionNumbers, ReadAsDecimalWithAPoint) {
  // The two optionals are equal when both are empty, or when both hold the same double.
  EXPECT_EQ(VersionNumber(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// "4.20" reads as 4.2, so 4.20 and 4.2 count as the same version, and surrounding blanks are
// ignored. A decimal comma, a third part, trailing text, "inf", an empty text and "Undefiniert"
// all read as no number.
INSTANTIATE_TEST_SUITE_P(Table, VersionNumbers,
                         ::testing::Values(NumberCase{"TwoDigitMinor", "4.07", 4.07},
                                           NumberCase{"OneDigitMinor", "4.3", 4.3},
                                           NumberCase{"TrailingZeroSameNumber", "4.20", 4.2},
                                           NumberCase{"WholeNumber", "5", 5.0},
                                           NumberCase{"SurroundingBlanks", " 4.1 ", 4.1},
                                           NumberCase{"ThreeParts", "4.2.1", std::nullopt},
                                           NumberCase{"Undefiniert", "Undefiniert", std::nullopt},
                                           NumberCase{"DecimalComma", "4,07", std::nullopt},
                                           NumberCase{"Empty", "", std::nullopt},
                                           NumberCase{"Infinity", "inf", std::nullopt},
                                           NumberCase{"TextAfterNumber", "4.1beta", std::nullopt}),
                         [](const auto& info) { return info.param.name; });

struct WeeklyCase {
  const char* name;
  bool ticked;
  double daysSinceLastCheck;
  bool due;
};

class WeeklyRule : public ::testing::TestWithParam<WeeklyCase> {};

TEST_P(WeeklyRule, DueAfterMoreThanSevenDays) {
  const WeeklyCase& c = GetParam();
  // A fixed current time keeps the day differences exact and independent of the clock.
  const platform::TDateTime now = platform::EncodeDateTime(2026, 12, 13, 14, 30);
  platform::TDateTime last = now - c.daysSinceLastCheck;
  const platform::TDateTime before = last;
  EXPECT_EQ(TakeWeeklyUpdateCheck(c.ticked, last, now), c.due);
  EXPECT_EQ(last, c.due ? now : before) << "the time moves only when the check is due";
}

// The check is due only after strictly more than seven days, so exactly 7.0 days is not enough. An
// unticked option is never due, and a last check three days in the future is not due either.
INSTANTIATE_TEST_SUITE_P(Table, WeeklyRule,
                         ::testing::Values(WeeklyCase{"SixPointNineDays", true, 6.9, false},
                                           WeeklyCase{"ExactlySevenDays", true, 7.0, false},
                                           WeeklyCase{"SevenPointOneDays", true, 7.1, true},
                                           WeeklyCase{"UntickedAfterAMonth", false, 30.0, false},
                                           WeeklyCase{"LastCheckInTheFuture", true, -3.0, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
