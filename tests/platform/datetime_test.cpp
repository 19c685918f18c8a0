/*
 * Tests the platform date-time conversion, in which a value counts days since 1899-12-30 and its
 * fraction gives the time of day. Fixed points are checked both ways. A sweep of first days of
 * months is compared with std::chrono, NowUTC is bracketed by two system clock readings, and
 * impossible parts must encode to zero.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

namespace chr = std::chrono;
using platform::DateTimeParts;

// Fixed points of the day count: the serial numbers are the well-known values of the count that
// starts at 1899-12-30 (the day after 1900-02-28 is 1900-03-01, day 61; there is no 1900-02-29).
struct FixedPoint {
  const char* name;
  DateTimeParts parts;
  double serial;
};

// In the afternoon case, 17:04:09.120 is ((17*60+4)*60+9)*1000+120 = 61449120 ms, added as a
// fraction of the 86400000 ms in a day.
const FixedPoint kFixedPoints[] = {
    {"ZeroDate", {1899, 12, 30, 0, 0, 0, 0}, 0.0},
    {"FirstOfMarch1900", {1900, 3, 1, 0, 0, 0, 0}, 61.0},
    {"UnixEpoch", {1970, 1, 1, 0, 0, 0, 0}, 25569.0},
    {"LeapDay2000", {2000, 2, 29, 0, 0, 0, 0}, 36585.0},
    {"AfternoonWithMilliseconds", {2024, 3, 5, 17, 4, 9, 120}, 45356.0 + 61449120.0 / 86400000.0},
    {"LastMillisecondOf1999", {1999, 12, 31, 23, 59, 59, 999}, 36525.0 + 86399999.0 / 86400000.0},
};

class DateTimeFixedPointTest : public ::testing::TestWithParam<FixedPoint> {};

TEST_P(DateTimeFixedPointTest, EncodesToTheKnownSerial) {
  const DateTimeParts& p = GetParam().parts;
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MilliSecond),
                   GetParam().serial);
}

TEST_P(DateTimeFixedPointTest, DecodesTheSerialBackToItsParts) {
  const DateTimeParts expected = GetParam().parts;
  // Decoding must return whole milliseconds exactly, including the 999 of the last case, even
  // though its fraction is not exact in a double.
  const DateTimeParts got = platform::DecodeDateTime(GetParam().serial);
  EXPECT_EQ(got.Year, expected.Year);
  EXPECT_EQ(got.Month, expected.Month);
  EXPECT_EQ(got.Day, expected.Day);
  EXPECT_EQ(got.Hour, expected.Hour);
  EXPECT_EQ(got.Minute, expected.Minute);
  EXPECT_EQ(got.Second, expected.Second);
  EXPECT_EQ(got.MilliSecond, expected.MilliSecond);
}

INSTANTIATE_TEST_SUITE_P(Table, DateTimeFixedPointTest, ::testing::ValuesIn(kFixedPoints),
                         [](const auto& info) { return std::string(info.param.name); });

// Days since 1970-01-01 by std::chrono alone: the witness shares nothing with the code under test.
int64_t ChronoDaysSinceEpoch(int year, unsigned month, unsigned day) {
  return chr::sys_days{chr::year{year} / chr::month{month} / chr::day{day}}.time_since_epoch().count();
}

TEST(DateTimeTest, EveryFirstOfMonthAgreesWithStdChrono) {
  // Subtracting the 1970-01-01 serial turns each serial into days since the Unix epoch, which is
  // what chrono counts. Starting at 1600, the sweep also covers negative serials before the zero
  // date.
  const double epoch = platform::EncodeDateTime(1970, 1, 1);
  for (int year = 1600; year <= 2400; year += 7)
    for (unsigned month = 1; month <= 12; ++month)
      EXPECT_DOUBLE_EQ(platform::EncodeDateTime(year, static_cast<int>(month), 1) - epoch,
                       static_cast<double>(ChronoDaysSinceEpoch(year, month, 1)))
          << year << "-" << month;
}

int64_t UnixMillisecondsNow() {
  return chr::duration_cast<chr::milliseconds>(chr::system_clock::now().time_since_epoch()).count();
}

TEST(DateTimeTest, NowUtcIsTheSystemClock) {
  const int64_t before = UnixMillisecondsNow();
  const platform::TDateTime now = platform::NowUTC();
  const int64_t after = UnixMillisecondsNow();

  const DateTimeParts p = platform::DecodeDateTime(now);
  // Rebuilds milliseconds since the Unix epoch from the decoded parts. A local time instead of UTC
  // would miss the bracket by the zone offset, and the test environment sets a zone that is not
  // UTC.
  const int64_t decoded = ChronoDaysSinceEpoch(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) *
                              86400000 +
                          ((p.Hour * 60LL + p.Minute) * 60 + p.Second) * 1000 + p.MilliSecond;
  EXPECT_GE(decoded, before);
  EXPECT_LE(decoded, after);
}

// Failure is signalled by 0.0, the same serial as 1899-12-30 midnight. A non-leap 29 February,
// month 13 and hour 24 are all rejected this way.
TEST(DateTimeTest, InvalidPartsGiveTheZeroDate) {
  EXPECT_EQ(platform::EncodeDateTime(2023, 2, 29), 0.0);
  EXPECT_EQ(platform::EncodeDateTime(2024, 13, 1), 0.0);
  EXPECT_EQ(platform::EncodeDateTime(2024, 1, 1, 24), 0.0);
}

}  // namespace
