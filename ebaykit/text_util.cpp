/*
 * ASCII-only text helpers. Case folding and case-insensitive comparison change only the letters
 * A–Z and a–z, and Utf8PrefixBytes counts characters by skipping UTF-8 continuation bytes.
 */
#include "text_util.h"

namespace xeno {

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

// Every other byte, including each UTF-8 byte above 127, passes unchanged.
static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Lower(c);
  return r;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Upper(c);
  return r;
}

// Example: for "aéb" (bytes 61 C3 A9 62) and 2 characters, the loop reaches byte 3 with two lead
// bytes counted and returns 3. With 0 characters it returns 0.
size_t Utf8PrefixBytes(std::string_view s, size_t characters) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars == characters) return i;
    ++chars;
  }
  return s.size();
}

}  // namespace xeno
