#include "sandbox/utc_time.h"

#include <cstdio>

#include "platform/datetime.h"

namespace sandbox {
namespace {

// 1970-01-01 is day 25,569 of the program's date-time count.
constexpr int64_t kUnixEpoch = 25569 * kDay;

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
  const int64_t days = platform::DateTimeToMilliseconds(platform::EncodeDateTime(year, month, day)) / kDay;
  return days * kDay - kUnixEpoch + hour * kHour + minute * kMinute + second * kSecond + millisecond;
}

std::string FormatIsoUtc(UtcMillis instant) {
  const platform::DateTimeParts p = platform::DecodeDateTime(platform::MillisecondsToDateTime(instant + kUnixEpoch));
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.Year, p.Month, p.Day, p.Hour,
                p.Minute, p.Second, p.MilliSecond);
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
  if (month < 1 || month > 12 || day < 1 || !platform::IsValidDate(year, month, day) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  return MakeUtc(year, month, day, hour, minute, second, millisecond);
}

}  // namespace sandbox
