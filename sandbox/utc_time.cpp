/*
 * Converts between milliseconds since the Unix epoch and eBay's ISO text. MakeUtc builds instants
 * from civil fields with std::chrono's calendar, and FormatIsoUtc writes them back. ParseIsoUtc
 * reads the fixed-position text with the readers above, validates the fields and then calls
 * MakeUtc.
 */
#include "sandbox/utc_time.h"

#include <chrono>
#include <cstdio>

namespace sandbox {
namespace {

namespace chr = std::chrono;

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value) {
  // Text too short for the count fails before any byte is read.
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
  // scale falls through 100, 10 and 1, so ".12" gives 100 + 20 = 120 ms and ".5" gives 500.
  for (int scale = 100; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; scale /= 10) {
    if (++digits > 3) return false;
    millisecond += (text[pos++] - '0') * scale;
  }
  // A dot with no digits after it is refused; no dot at all means zero milliseconds.
  return digits > 0;
}

chr::year_month_day CivilDate(int year, int month, int day) {
  return chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{static_cast<unsigned>(day)};
}

}  // namespace

UtcMillis MakeUtc(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const chr::sys_days date{CivilDate(year, month, day)};
  // The fields are added without range checks, so MakeUtc(1970, 1, 1, 25) is 90,000,000, which is
  // 1970-01-02T01:00Z; ParseIsoUtc checks the fields first.
  return chr::duration_cast<chr::milliseconds>(date.time_since_epoch()).count() + hour * kHour +
         minute * kMinute + second * kSecond + millisecond;
}

std::string FormatIsoUtc(UtcMillis instant) {
  const chr::sys_time<chr::milliseconds> time{chr::milliseconds{instant}};
  // floor, not truncation: -1 ms lands on 1969-12-31 with time of day 23:59:59.999.
  const chr::sys_days date = chr::floor<chr::days>(time);
  const chr::year_month_day ymd{date};
  const chr::hh_mm_ss clock{time - date};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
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
  // The Z must be the last character; a missing Z or anything after it is refused.
  if (!ReadFraction(text, pos, millisecond) || !Expect(text, pos, 'Z') || pos + 1 != text.size())
    return std::nullopt;
  // ok() rejects dates such as 2024-02-30 or month 13, and a second of 60 is refused.
  if (year < 1 || !CivilDate(year, month, day).ok() || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  return MakeUtc(year, month, day, hour, minute, second, millisecond);
}

}  // namespace sandbox
