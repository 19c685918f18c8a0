// Durations in the W3C form PnYnMnDTnHnMnS, their parts and the date arithmetic with them.
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

#include "ebaykit/text_util.h"
#include "ebaykit/xwsdl_values.h"

namespace {

constexpr int64_t kMSecsPerSecond = 1000;
constexpr int64_t kMSecsPerMinute = 60 * kMSecsPerSecond;
constexpr int64_t kMSecsPerHour = 60 * kMSecsPerMinute;
constexpr int64_t kMSecsPerDay = 24 * kMSecsPerHour;

// The characters of `allowed` that stand immediately before the first `designator` of `part`;
// "0" when there are none or the designator is missing.
std::string NumberBefore(std::string_view part, char designator, std::string_view allowed) {
  const size_t at = part.find(designator);
  if (at == std::string_view::npos) return "0";
  size_t begin = at;
  while (begin > 0 && allowed.find(part[begin - 1]) != std::string_view::npos) --begin;
  return begin == at ? "0" : std::string(part.substr(begin, at - begin));
}

// A decimal count narrowed to the 16 bits the parts hold.
uint16_t CountValue(const std::string& digits) {
  int32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (ec != std::errc() || ptr != end) throw EConvertError("'" + digits + "' is not a valid integer value");
  return static_cast<uint16_t>(value);
}

uint16_t PartCount(std::string_view part, char designator) {
  return CountValue(NumberBefore(part, designator, "0123456789"));
}

// Whole seconds and milliseconds, truncated, of a seconds text such as "6.789". The number is
// checked as a number; the truncation works on its decimal digits so that no binary rounding
// error can take a millisecond away.
void SplitSeconds(const std::string& text, uint16_t& second, uint16_t& milliSecond) {
  XenoParseDouble(text);
  const size_t point = text.find('.');
  const std::string whole = point == 0 ? "0" : text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  second = CountValue(whole);
  milliSecond = CountValue((fraction + "000").substr(0, 3));
}

// Whole units of `unitMSecs` between two moments.
int64_t UnitsBetween(TDateTime a, TDateTime b, int64_t unitMSecs) {
  return platform::MilliSecondsBetween(a, b) / unitMSecs;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text form

TXWSDLDuration::Parts TXWSDLDuration::DecodeText(std::string_view text) {
  const std::string upper = xeno::UpperCase(text);
  const size_t t = upper.find('T');
  std::string datePart = t == std::string::npos ? upper : xeno::Trim(upper.substr(0, t));
  const std::string timePart = t == std::string::npos ? "" : xeno::Trim(upper.substr(t + 1));

  Parts p;
  if (!datePart.empty() && datePart.front() == '-') {
    p.Sign = 1;
    datePart.erase(0, 1);
  }
  if (datePart.empty() || datePart.front() != 'P') throw EXWSDLError("Unknown W3C Duration Format");
  p.Year = PartCount(datePart, 'Y');
  p.Month = PartCount(datePart, 'M');
  p.Day = PartCount(datePart, 'D');
  p.Hour = PartCount(timePart, 'H');
  p.Minute = PartCount(timePart, 'M');
  SplitSeconds(NumberBefore(timePart, 'S', "0123456789."), p.Second, p.MilliSecond);
  return p;
}

std::string TXWSDLDuration::EncodeText(const Parts& p) {
  std::string s = p.Sign ? "-P" : "P";
  if (p.Year) s += std::to_string(p.Year) + "Y";
  if (p.Month) s += std::to_string(p.Month) + "M";
  if (p.Day) s += std::to_string(p.Day) + "D";
  s += "T";
  if (p.Hour) s += std::to_string(p.Hour) + "H";
  if (p.Minute) s += std::to_string(p.Minute) + "M";
  s += std::to_string(p.Second);
  if (p.MilliSecond) {
    char msec[8];
    std::snprintf(msec, sizeof msec, ".%03u", static_cast<unsigned>(p.MilliSecond));
    s += msec;
  }
  return s + "S";
}

// ---------------------------------------------------------------------------------------------
// Parts

TXWSDLDuration::Parts TXWSDLDuration::Decode() const { return DecodeText(W3CStringValue()); }

void TXWSDLDuration::Decode(uint16_t& sign, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                            uint16_t& minute, uint16_t& second, uint16_t& milliSecond) const {
  const Parts p = Decode();
  sign = p.Sign;
  year = p.Year;
  month = p.Month;
  day = p.Day;
  hour = p.Hour;
  minute = p.Minute;
  second = p.Second;
  milliSecond = p.MilliSecond;
}

void TXWSDLDuration::Encode(uint16_t sign, uint16_t year, uint16_t month, uint16_t day, uint16_t hour,
                            uint16_t minute, uint16_t second, uint16_t milliSecond) {
  SetW3CStringValue(EncodeText({sign, year, month, day, hour, minute, second, milliSecond}));
}

// ---------------------------------------------------------------------------------------------
// Date arithmetic

// Counts unit by unit from the earlier moment, adding each count before counting the next unit.
// Years and months are the library's whole spans of 365.25 and 30.4375 days; where such a span
// is longer than the calendar years or months it stands for, the count is lowered until adding
// it stays within the later moment, so that the smaller units never count past it.
void TXWSDLDuration::FromDateTimeDiff(TDateTime fromDT, TDateTime toDT) {
  Parts p;
  if (toDT < fromDT) {
    p.Sign = 1;
    std::swap(fromDT, toDT);
  }
  TDateTime at = fromDT;
  const auto countCalendar = [&](int64_t count, TDateTime (*add)(TDateTime, int)) {
    while (count > 0 && add(at, static_cast<int>(count)) > toDT) --count;
    at = add(at, static_cast<int>(count));
    return static_cast<uint16_t>(count);
  };
  p.Year = countCalendar(platform::YearsBetween(at, toDT), platform::IncYear);
  p.Month = countCalendar(platform::MonthsBetween(at, toDT), platform::IncMonth);
  const auto countAndAdd = [&](int64_t unitMSecs) {
    const int64_t count = UnitsBetween(at, toDT, unitMSecs);
    at = platform::IncMilliSecond(at, count * unitMSecs);
    return static_cast<uint16_t>(count);
  };
  p.Day = countAndAdd(kMSecsPerDay);
  p.Hour = countAndAdd(kMSecsPerHour);
  p.Minute = countAndAdd(kMSecsPerMinute);
  p.Second = countAndAdd(kMSecsPerSecond);
  p.MilliSecond = countAndAdd(1);
  SetW3CStringValue(EncodeText(p));
}

TDateTime TXWSDLDuration::AddToDateTime(TDateTime dt) const {
  const Parts p = Decode();
  const int direction = p.Sign ? -1 : 1;
  dt = platform::IncYear(dt, direction * p.Year);
  dt = platform::IncMonth(dt, direction * p.Month);
  dt = platform::IncMilliSecond(dt, direction * p.Day * kMSecsPerDay);
  dt = platform::IncMilliSecond(dt, direction * p.Hour * kMSecsPerHour);
  dt = platform::IncMilliSecond(dt, direction * p.Minute * kMSecsPerMinute);
  dt = platform::IncMilliSecond(dt, direction * p.Second * kMSecsPerSecond);
  return platform::IncMilliSecond(dt, direction * p.MilliSecond);
}
