// Date-times: universal time in the text form "2022-11-25T10:59:43.000Z".
#include <cstdio>
#include <optional>
#include <string>

#include "ebaykit/xwsdl_values.h"
#include "platform/timezone.h"

namespace {

constexpr size_t kDateTimeTextLength = 24;
constexpr int64_t kMSecsPerBiasMinute = 60000;

// The number at a fixed place of the text (1-based position, as many characters as given);
// nothing when the place is not all digits.
std::optional<int> FixedField(const std::string& text, size_t position, size_t length) {
  if (position - 1 + length > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = position - 1; i < position - 1 + length; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool LooksLikeDateTime(const std::string& text) {
  return text.size() == kDateTimeTextLength || (text.size() >= 11 && text[10] == 'T') ||
         (text.size() >= 24 && text[23] == 'Z');
}

// 0 when the text is no date-time of the expected form.
TDateTime ParseDateTimeText(const std::string& text) {
  if (!LooksLikeDateTime(text)) return 0;
  const auto year = FixedField(text, 1, 4), month = FixedField(text, 6, 2), day = FixedField(text, 9, 2);
  const auto hour = FixedField(text, 12, 2), minute = FixedField(text, 15, 2);
  const auto second = FixedField(text, 18, 2), msec = FixedField(text, 21, 3);
  if (!year || !month || !day || !hour || !minute || !second || !msec) return 0;
  TDateTime dt = 0;
  if (!platform::TryEncodeDateTime({*year, *month, *day, *hour, *minute, *second, *msec}, dt)) return 0;
  return dt;
}

int64_t BiasMilliseconds() { return platform::CurrentTimeZoneBias() * kMSecsPerBiasMinute; }

}  // namespace

TDateTime TXWSDLDateTime::AsGMTDateTime() const { return ParseDateTimeText(W3CStringValue()); }

void TXWSDLDateTime::SetAsGMTDateTime(TDateTime utc) {
  const platform::DateTimeParts p = platform::DecodeDateTime(utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.Year, p.Month, p.Day, p.Hour,
                p.Minute, p.Second, p.MilliSecond);
  SetW3CStringValue(text);
}

TDateTime TXWSDLDateTime::AsLocalDateTime() const {
  return platform::IncMilliSecond(AsGMTDateTime(), -BiasMilliseconds());
}

void TXWSDLDateTime::SetAsLocalDateTime(TDateTime local) {
  SetAsGMTDateTime(platform::IncMilliSecond(local, BiasMilliseconds()));
}
