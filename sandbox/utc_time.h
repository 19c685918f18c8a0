// Instants in universal time as eBay writes them: 2024-03-05T17:04:09.120Z.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// Milliseconds since 1970-01-01T00:00:00Z.
using UtcMillis = int64_t;

constexpr UtcMillis kSecond = 1000;
constexpr UtcMillis kMinute = 60 * kSecond;
constexpr UtcMillis kHour = 60 * kMinute;
constexpr UtcMillis kDay = 24 * kHour;

UtcMillis MakeUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                  int millisecond = 0);

// Always 24 characters: four-digit year, milliseconds and the letter Z.
std::string FormatIsoUtc(UtcMillis instant);

// Accepts YYYY-MM-DDTHH:MM:SS with optional fraction (1 to 3 digits) and a closing Z;
// nothing when the text is not such an instant or names no valid date or time.
std::optional<UtcMillis> ParseIsoUtc(std::string_view text);

}  // namespace sandbox
