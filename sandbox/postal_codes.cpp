/*
 * Checks and makes postal codes from a country's formats found with FindCountry. In these formats
 * '9' stands for any digit, 'A' for any letter and any other character for itself. Validation
 * tries each format in turn, and generation fills the first format after a given prefix from the
 * Rng. Distance reads each code as a point on a plane without consulting the country's formats.
 */
#include "sandbox/postal_codes.h"

#include <cmath>

#include "sandbox/countries.h"

namespace sandbox {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool MatchesFormat(std::string_view format, std::string_view code) {
  if (format.size() != code.size()) return false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char f = format[i];
    const char c = code[i];
    if (f == '9' ? !IsDigit(c) : f == 'A' ? !IsLetter(c) : f != c) return false;
  }
  return true;
}

bool IsFreeFormCode(std::string_view code) {
  // Accepts 1 to 10 ASCII letters and digits, nothing else.
  if (code.empty() || code.size() > 10) return false;
  for (char c : code)
    if (!IsDigit(c) && !IsLetter(c)) return false;
  return true;
}

int CharValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char upper = c >= 'a' ? static_cast<char>(c - 32) : c;
  // Letters count from A = 0 and wrap every ten: 'K' is 0, 'Z' is 25 % 10 = 5; lower case counts
  // as upper.
  return (upper - 'A') % 10;
}

struct Point {
  double east = 0, north = 0;
};

// Characters alternate east and north, and the step shrinks tenfold after each pair: "12" is east
// 90, north 180, and "123" adds 9 × 3 east to reach 117. Other characters are skipped, so "12-3"
// equals "123".
Point PointOf(std::string_view code) {
  Point p;
  double step = 90.0;
  int axis = 0;
  for (char c : code) {
    if (!IsDigit(c) && !IsLetter(c)) continue;
    (axis == 0 ? p.east : p.north) += step * CharValue(c);
    if (axis == 1) step /= 10.0;
    axis = 1 - axis;
  }
  return p;
}

}  // namespace

bool IsValidPostalCode(std::string_view country, std::string_view code) {
  const Country* c = FindCountry(country);
  if (!c) return false;
  if (c->PostalFormats.empty()) return IsFreeFormCode(code);
  for (std::string_view format : c->PostalFormats)
    if (MatchesFormat(format, code)) return true;
  return false;
}

std::string MakePostalCode(std::string_view country, std::string_view prefix, Rng& rng) {
  const Country* c = FindCountry(country);
  if (!c || c->PostalFormats.empty()) return {};
  const std::string_view format = c->PostalFormats.front();
  // A prefix longer than the format is cut to its length; its characters are kept as given and
  // only the rest is generated.
  std::string code(prefix.substr(0, format.size()));
  for (size_t i = code.size(); i < format.size(); ++i) {
    const char f = format[i];
    // A digit comes from Below(10), an upper-case letter from Below(26), and any other format
    // character is copied.
    code += f == '9'   ? static_cast<char>('0' + rng.Below(10))
            : f == 'A' ? static_cast<char>('A' + rng.Below(26))
                       : f;
  }
  return code;
}

std::optional<double> PostalDistanceKm(std::string_view countryA, std::string_view codeA,
                                       std::string_view countryB, std::string_view codeB) {
  // Countries are compared byte for byte. For "10115" and "10117" east is 103.5 and 105.3 with
  // equal north, so the distance is 1.8 km.
  if (countryA != countryB || codeA.empty() || codeB.empty()) return std::nullopt;
  const Point a = PointOf(codeA);
  const Point b = PointOf(codeB);
  return std::hypot(a.east - b.east, a.north - b.north);
}

}  // namespace sandbox
