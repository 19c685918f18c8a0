/*
 * Converts between the double day count from 1899-12-30 and calendar parts. It uses integer
 * civil-date arithmetic on whole milliseconds, so rounding happens once, in
 * DateTimeToMilliseconds. Encoding validates the parts first and reports failure. Calendar steps
 * decode, adjust the parts and encode again, and the span functions work on the absolute
 * millisecond difference.
 */
#include "datetime.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

constexpr int64_t kMsPerDay = 86400000;
// Days from 0001-01-01 (proleptic Gregorian, counted from 0) to 1899-12-30.
constexpr int64_t kZeroDateOffset = 693593;

// Days since 0001-01-01 for a civil date (Howard Hinnant's algorithm, shifted).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years start in March here, so January and February count with the previous year and the leap
  // day ends the year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 719162;  // 719162 = days 0001-01-01 .. 1970-01-01
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  // Undoes the shift made in DaysFromCivil, then takes the same March-based era, year of era and
  // day of year apart.
  const int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // In the March-based count, January and February belong to the next civil year.
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12 to index the table; IsValidDate checks it before calling here.
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int msec) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         msec >= 0 && msec < 1000;
}

bool TryEncodeDateTime(const DateTimeParts& p, TDateTime& dt) {
  if (!IsValidDate(p.Year, p.Month, p.Day) || !IsValidTime(p.Hour, p.Minute, p.Second, p.MilliSecond))
    return false;
  // Example: 1900-01-01 12:00 gives 2 days plus 43200000 / 86400000, that is 2.5.
  const int64_t days = DaysFromCivil(p.Year, p.Month, p.Day) - kZeroDateOffset;
  const int64_t ms = ((p.Hour * 60LL + p.Minute) * 60 + p.Second) * 1000 + p.MilliSecond;
  dt = static_cast<double>(days) + static_cast<double>(ms) / kMSecsPerDay;
  return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  TDateTime dt = 0;
  // Invalid parts leave dt at 0, the zero date.
  TryEncodeDateTime({year, month, day, hour, minute, second, msec}, dt);
  return dt;
}

int64_t DateTimeToMilliseconds(TDateTime dt) { return std::llround(dt * kMSecsPerDay); }

TDateTime MillisecondsToDateTime(int64_t ms) {
  int64_t days = ms / kMsPerDay;
  int64_t rest = ms % kMsPerDay;
  // Division truncates toward zero, so a negative remainder is moved into the day before: -1 ms
  // becomes day -1 at 23:59:59.999.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  return static_cast<double>(days) + static_cast<double>(rest) / kMSecsPerDay;
}

DateTimeParts DecodeDateTime(TDateTime dt) {
  const int64_t ms = DateTimeToMilliseconds(dt);
  int64_t days = ms / kMsPerDay;
  int64_t rest = ms % kMsPerDay;
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  DateTimeParts p;
  // Adds the offset back so that CivilFromDays receives days since 0001-01-01.
  CivilFromDays(days + kZeroDateOffset, p.Year, p.Month, p.Day);
  p.MilliSecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  p.Second = static_cast<int>(rest % 60);
  rest /= 60;
  p.Minute = static_cast<int>(rest % 60);
  p.Hour = static_cast<int>(rest / 60);
  return p;
}

TDateTime IncMonth(TDateTime dt, int months) {
  DateTimeParts p = DecodeDateTime(dt);
  // Counting months from year 0 makes carries across years plain. Example: 2024-01-31 plus 1 gives
  // a total of 24289, so year 2024 and month 2, and day 31 is clamped to 29.
  int64_t total = static_cast<int64_t>(p.Year) * 12 + (p.Month - 1) + months;
  p.Year = static_cast<int>(total / 12);
  p.Month = static_cast<int>(total % 12) + 1;
  if (p.Day > DaysInMonth(p.Year, p.Month)) p.Day = DaysInMonth(p.Year, p.Month);
  TDateTime out = dt;
  // If the result falls outside years 1 to 9999, the original moment is returned unchanged.
  TryEncodeDateTime(p, out);
  return out;
}

TDateTime IncYear(TDateTime dt, int years) { return IncMonth(dt, years * 12); }

TDateTime IncMilliSecond(TDateTime dt, int64_t msecs) {
  return MillisecondsToDateTime(DateTimeToMilliseconds(dt) + msecs);
}

int64_t MilliSecondsBetween(TDateTime a, TDateTime b) {
  return std::llabs(DateTimeToMilliseconds(a) - DateTimeToMilliseconds(b));
}

int64_t YearsBetween(TDateTime a, TDateTime b) {
  // Truncates toward zero, so a span of 364 days gives 0 years.
  return static_cast<int64_t>(static_cast<double>(MilliSecondsBetween(a, b)) / kMSecsPerDay / 365.25);
}

int64_t MonthsBetween(TDateTime a, TDateTime b) {
  return static_cast<int64_t>(static_cast<double>(MilliSecondsBetween(a, b)) / kMSecsPerDay / 30.4375);
}

TDateTime NowUTC() {
  using namespace std::chrono;
  // Milliseconds since 1970-01-01 from the system clock, which counts in UTC.
  const int64_t unixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // 1970-01-01 is day 25569 after the zero date.
  return MillisecondsToDateTime(unixMs + 25569LL * kMsPerDay);
}

}  // namespace platform
