#include "sandbox/utc_time.h"

#include <cstdio>

namespace sandbox {
namespace {

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool Expect(std::string_view text, size_t pos, char c) {
  return pos < text.size() && text[pos] == c;
}

// The fraction after the seconds: ".1" to ".123", as milliseconds; `pos` moves past it.
bool ReadFraction(std::string_view text, size_t& pos, int& millisecond) {
  millisecond = 0;
  if (!Expect(text, pos, '.')) return true;
  ++pos;
  int digits = 0;
  for (int scale = 100; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; scale /= 10) {
    if (++digits > 3) return false;
    millisecond += (text[pos++] - '0') * scale;
  }
  return digits > 0;
}

}  // namespace

UtcMillis MakeUtc(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  return DaysFromCivil(year, month, day) * kDay + hour * kHour + minute * kMinute +
         second * kSecond + millisecond;
}

std::string FormatIsoUtc(UtcMillis instant) {
  int64_t days = instant / kDay;
  int64_t rest = instant % kDay;
  if (rest < 0) {
    rest += kDay;
    --days;
  }
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day,
                static_cast<int>(rest / kHour), static_cast<int>(rest / kMinute % 60),
                static_cast<int>(rest / kSecond % 60), static_cast<int>(rest % kSecond));
  return buffer;
}

std::optional<UtcMillis> ParseIsoUtc(std::string_view text) {
  int year, month, day, hour, minute, second, millisecond;
  if (!ReadDigits(text, 0, 4, year) || !Expect(text, 4, '-') || !ReadDigits(text, 5, 2, month) ||
      !Expect(text, 7, '-') || !ReadDigits(text, 8, 2, day) || !Expect(text, 10, 'T') ||
      !ReadDigits(text, 11, 2, hour) || !Expect(text, 13, ':') ||
      !ReadDigits(text, 14, 2, minute) || !Expect(text, 16, ':') ||
      !ReadDigits(text, 17, 2, second))
    return std::nullopt;
  size_t pos = 19;
  if (!ReadFraction(text, pos, millisecond) || !Expect(text, pos, 'Z') || pos + 1 != text.size())
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  return MakeUtc(year, month, day, hour, minute, second, millisecond);
}

}  // namespace sandbox
