/*
 * Formats values as eBay's answers write them: prices and other decimals, remaining durations,
 * feedback stars and percent-encoded query values. Each function works alone and keeps no state.
 */
#include "sandbox/service/ebay_texts.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace sandbox {

std::string DecimalText(double value) {
  char buffer[48];
  // Rounds to cents before printing: 2.499 becomes 2.50 and then, below, "2.5".
  std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100.0) / 100.0);
  std::string text = buffer;
  // The size check keeps one decimal, and only one zero is ever dropped: "4.00" becomes "4.0",
  // "59.90" becomes "59.9".
  if (text.size() > 3 && text.back() == '0') text.pop_back();  // 4.00 -> 4.0, 2.50 -> 2.5
  return text;
}

std::string TimeLeftText(UtcMillis left) {
  // Zero or negative durations count as 0, and part seconds are dropped: 1,500 ms gives 1 s.
  // Example: 115,515 s gives 1 day, 32 % 24 = 8 h, 1,925 % 60 = 5 min, 15 s, that is P1DT8H5M15S.
  const long long seconds = left > 0 ? left / kSecond : 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "P%lldDT%lldH%lldM%lldS", seconds / 86400, seconds / 3600 % 24,
                seconds / 60 % 60, seconds % 60);
  return buffer;
}

std::string_view FeedbackRatingStar(int score) {
  static constexpr std::array<std::pair<int, std::string_view>, 12> kStars = {{
      {1000000, "SilverShooting"}, {500000, "GreenShooting"}, {100000, "RedShooting"},
      {50000, "PurpleShooting"},   {25000, "TurquoiseShooting"}, {10000, "YellowShooting"},
      {5000, "Green"},             {1000, "Red"},           {500, "Purple"},
      {100, "Turquoise"},          {50, "Blue"},            {10, "Yellow"},
  }};
  // The table runs from the highest threshold down, so the first one reached wins: 750 gives
  // Purple, 9 gives None.
  for (const auto& [from, star] : kStars)
    if (score >= from) return star;
  return "None";
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading bytes as unsigned char keeps c >> 4 within 0 to 15 for bytes from 0x80 up. Multi-byte
  // UTF-8 is encoded byte by byte, and a blank becomes %20.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace sandbox
