// Readable, stable names for the cases of parameterised tests, so that every case can be picked
// out with `ctest -R`: the case's own text with every character that a test name cannot hold
// spelt out ("iphone+13" -> "iphone_Plus_13"), so that different texts keep different names.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

inline std::string CaseName(std::string_view text) {
  static constexpr struct {
    char c;
    const char* word;
  } kWords[] = {{' ', "_"},       {'+', "_Plus_"},   {'-', "_Minus_"},  {',', "_Comma_"},  {'.', "_Dot_"},
                {'"', "_Quote_"}, {'\'', "_Apos_"},  {'(', "_Open_"},   {')', "_Close_"},  {'*', "_Star_"},
                {'/', "_Slash_"}, {'\\', "_Bslash_"}, {'=', "_Eq_"},    {'#', "_Hash_"},   {'&', "_And_"},
                {':', "_Colon_"}, {';', "_Semi_"},   {'@', "_At_"},     {'\t', "_Tab_"},   {'\n', "_Nl_"},
                {'[', "_Lbr_"},   {']', "_Rbr_"},    {'<', "_Lt_"},     {'>', "_Gt_"},     {'|', "_Bar_"},
                {'~', "_Tilde_"}, {'%', "_Pct_"},    {'!', "_Bang_"},   {'?', "_Q_"},      {'^', "_Caret_"},
                {'$', "_Dollar_"}, {'{', "_Lbrace_"}, {'}', "_Rbrace_"}, {'`', "_Tick_"}, {'_', "_"}};
  std::string name;
  for (const char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
      continue;
    }
    const char* word = nullptr;
    for (const auto& w : kWords)
      if (w.c == c) word = w.word;
    if (word) {
      name += word;
    } else {  // other bytes (parts of UTF-8 characters) by their value
      char hex[8];
      std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
      name += hex;
    }
  }
  return name.empty() ? "Empty" : name;
}
