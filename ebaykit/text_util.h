// Small text helpers shared by the kit.
#pragma once

#include <string>
#include <string_view>

namespace xeno {

// Removes leading and trailing characters up to and including blank (control characters too).
std::string Trim(std::string_view s);
inline std::string_view TrimView(std::string_view s) {
  const char* b = s.data();
  const char* e = b + s.size();
  while (b < e && static_cast<unsigned char>(*b) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(e[-1]) <= ' ') --e;
  return std::string_view(b, static_cast<size_t>(e - b));
}
bool SameText(std::string_view a, std::string_view b);  // ASCII case-insensitive equality
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
// Bytes taken by the first `characters` characters of a UTF-8 text (all of it when shorter).
size_t Utf8PrefixBytes(std::string_view s, size_t characters);

}  // namespace xeno
