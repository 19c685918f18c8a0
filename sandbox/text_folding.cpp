#include "sandbox/text_folding.h"

namespace sandbox {
namespace {

bool IsAsciiWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Multi-byte sequences that are letters: two-byte characters except the Latin-1 signs (lead byte
// C2) and the multiplication and division signs; three- and four-byte characters except the
// general punctuation, currency and symbol blocks (lead byte E2) and the CJK punctuation (E3 80).
bool IsLetterSequence(std::string_view seq) {
  const auto lead = static_cast<unsigned char>(seq[0]);
  const auto second = seq.size() > 1 ? static_cast<unsigned char>(seq[1]) : 0;
  if (seq.size() == 2) return lead != 0xC2 && !(lead == 0xC3 && (second == 0x97 || second == 0xB7));
  if (lead == 0xE2) return false;
  if (lead == 0xE3 && second == 0x80) return false;
  return seq.size() > 2;
}

// Lower case of a code point in Latin Extended-A (U+0100 to U+017F).
unsigned FoldExtendedA(unsigned cp) {
  if (cp == 0x0130) return 'i';
  if ((cp < 0x0138 || (cp >= 0x014A && cp < 0x0178)) && cp % 2 == 0) return cp + 1;
  if (((cp >= 0x0139 && cp < 0x0149) || (cp >= 0x0179 && cp < 0x017F)) && cp % 2 == 1)
    return cp + 1;
  if (cp == 0x0178) return 0x00FF;
  return cp;
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Folds the two-byte sequence at `i` when it is a capital; returns false to copy it unchanged.
bool FoldTwoByte(std::string_view s, size_t i, std::string& out) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const auto next = static_cast<unsigned char>(s[i + 1]);
  const unsigned cp = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
    AppendUtf8(out, cp + 0x20);
    return true;
  }
  if (cp >= 0x0100 && cp <= 0x017F) {
    AppendUtf8(out, FoldExtendedA(cp));
    return true;
  }
  return false;
}

}  // namespace

std::string FoldCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = SequenceLength(c);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + 32);
    } else if (len == 2 && i + 1 < s.size() && FoldTwoByte(s, i, out)) {
      // folded
    } else if (s.substr(i, 3) == "\xE1\xBA\x9E") {  // capital sharp s
      out += "\xC3\x9F";
    } else {
      out.append(s.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string_view WordScanner::Next() {
  size_t start = std::string_view::npos;
  while (pos_ < text_.size()) {
    const auto c = static_cast<unsigned char>(text_[pos_]);
    const size_t len = c < 0x80 ? 1 : SequenceLength(c);
    const std::string_view seq = text_.substr(pos_, len);
    const bool inWord = c < 0x80 ? IsAsciiWordByte(c) : IsLetterSequence(seq);
    if (inWord && start == std::string_view::npos) start = pos_;
    if (!inWord && start != std::string_view::npos) break;
    pos_ += seq.size();
  }
  if (start == std::string_view::npos) return {};
  return text_.substr(start, pos_ - start);
}

std::vector<std::string> SplitWords(std::string_view utf8) {
  const std::string folded = FoldCase(utf8);
  std::vector<std::string> words;
  WordScanner scanner(folded);
  for (std::string_view word = scanner.Next(); !word.empty(); word = scanner.Next())
    words.emplace_back(word);
  return words;
}

}  // namespace sandbox
