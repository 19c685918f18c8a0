// Date-times as the rest of the program counts them: days since 1899-12-30 00:00 as a double,
// the fraction being the time of day. 0 is the "zero date" that stands for "no valid date".
#pragma once

#include <cstdint>

namespace platform {

using TDateTime = double;

constexpr double kMSecsPerDay = 86400000.0;

struct DateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int msec);

// false (and dt untouched) when the parts do not form a valid date and time.
bool TryEncodeDateTime(const DateTimeParts& parts, TDateTime& dt);
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int msec = 0);
DateTimeParts DecodeDateTime(TDateTime dt);

// Whole milliseconds since the zero date, rounded, as the date arithmetic counts them.
int64_t DateTimeToMilliseconds(TDateTime dt);
TDateTime MillisecondsToDateTime(int64_t ms);

// Calendar arithmetic: adding months keeps the day of month where the month allows it.
TDateTime IncMonth(TDateTime dt, int months);
TDateTime IncYear(TDateTime dt, int years);
TDateTime IncMilliSecond(TDateTime dt, int64_t msecs);

// Whole spans between two moments, years as 365.25 days and months as 30.4375 days.
int64_t YearsBetween(TDateTime a, TDateTime b);
int64_t MonthsBetween(TDateTime a, TDateTime b);
int64_t MilliSecondsBetween(TDateTime a, TDateTime b);

// Current moment in universal time.
TDateTime NowUTC();

}  // namespace platform
