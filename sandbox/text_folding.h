// Case folding and word splitting of UTF-8 text, so that "Käfer", "KÄFER" and "käfer" are the same
// word for the search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// Lower case for A-Z, the Latin-1 capitals (Ä, Ö, Ü, É, ...), Latin Extended-A (Ł, Š, ...) and
// capital sharp s; every other byte is copied unchanged.
std::string FoldCase(std::string_view utf8);

// True for the bytes that belong to a word: ASCII letters and digits and the bytes of a UTF-8
// letter. Punctuation such as "–", "„" or "€" and the Latin-1 signs separate words.
class WordScanner {
 public:
  explicit WordScanner(std::string_view utf8) : text_(utf8) {}
  // The next word, empty at the end of the text.
  std::string_view Next();
  // Position just after the word returned last.
  size_t Position() const { return pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Every word of the folded text, in order.
std::vector<std::string> SplitWords(std::string_view utf8);

}  // namespace sandbox
