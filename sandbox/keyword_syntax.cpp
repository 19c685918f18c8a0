/*
 * Parses eBay-style keyword text into a KeywordQuery in one left-to-right scan. Run reads
 * top-level clauses, each optionally negated by a leading '-', and sends a '(' to Group and
 * anything else to AddSingle. Both end in AddUnit, which cuts out one quoted phrase or bare word,
 * then folds and splits it through PhraseOf. Stray separators and unmatched ')' are skipped, and
 * clauses or alternatives left with no words are dropped.
 */
#include "sandbox/keyword_syntax.h"

#include "sandbox/text_folding.h"

namespace sandbox {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words of one bare word or quoted phrase; a "*" right after a word makes it a prefix.
KeywordPhrase PhraseOf(std::string_view raw) {
  const std::string folded = FoldCase(raw);
  KeywordPhrase phrase;
  WordScanner scanner(folded);
  for (std::string_view w = scanner.Next(); !w.empty(); w = scanner.Next()) {
    // Position is just past the word, so a '*' directly after it marks a prefix: "usb*" gives the
    // word "usb" with Prefix set.
    const size_t after = scanner.Position();
    phrase.push_back({std::string(w), after < folded.size() && folded[after] == '*'});
  }
  return phrase;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  KeywordQuery Run() {
    KeywordQuery query;
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      // An unmatched ')' at the top level is skipped like a separator.
      if (IsBlank(c) || c == ',' || c == '+' || c == ')') {
        ++pos_;
        continue;
      }
      KeywordClause clause;
      if (c == '-') {
        clause.Excluded = true;
        ++pos_;
      }
      if (pos_ < s_.size() && s_[pos_] == '(')
        clause.Alternatives = Group();
      else
        AddSingle(clause);
      if (!clause.Alternatives.empty()) query.Clauses.push_back(std::move(clause));
    }
    return query;
  }

 private:
  void AddSingle(KeywordClause& clause) {
    KeywordAlternative alternative;
    AddUnit(alternative);
    if (!alternative.Phrases.empty()) clause.Alternatives.push_back(std::move(alternative));
  }

  // A quoted phrase or a bare word starting at pos_.
  void AddUnit(KeywordAlternative& alternative) {
    size_t end;
    std::string_view raw;
    if (s_[pos_] == '"') {
      const size_t close = s_.find('"', pos_ + 1);
      // An unclosed quote runs to the end of the text.
      end = close == std::string_view::npos ? s_.size() : close + 1;
      raw = s_.substr(pos_ + 1, (close == std::string_view::npos ? s_.size() : close) - pos_ - 1);
    } else {
      end = s_.find_first_of(" \t\r\n,+()\"", pos_);
      if (end == std::string_view::npos) end = s_.size();
      // When pos_ sits on a separator, for example after a '-' followed by a blank, this still
      // consumes that one character, so the loop in Run always advances.
      if (end == pos_) end = pos_ + 1;
      raw = s_.substr(pos_, end - pos_);
    }
    pos_ = end;
    KeywordPhrase phrase = PhraseOf(raw);
    if (!phrase.empty()) alternative.Phrases.push_back(std::move(phrase));
  }

  // "(" alternatives ")": commas and blanks separate alternatives, "+" joins within one.
  std::vector<KeywordAlternative> Group() {
    std::vector<KeywordAlternative> alternatives;
    KeywordAlternative current;
    auto finish = [&] {
      if (!current.Phrases.empty()) alternatives.push_back(std::move(current));
      current = {};
    };
    // Skips the '('. Inside the group a '+' or a nested '(' is only stepped over, so "(a+b,c)"
    // gives the alternatives {a b} and {c}.
    ++pos_;
    while (pos_ < s_.size() && s_[pos_] != ')') {
      const char c = s_[pos_];
      if (c == ',' || IsBlank(c)) {
        finish();
        ++pos_;
      } else if (c == '+' || c == '(') {
        ++pos_;
      } else {
        AddUnit(current);
      }
    }
    // Consumes the closing ')' if there is one; an unclosed group runs to the end of the text.
    if (pos_ < s_.size()) ++pos_;
    finish();
    return alternatives;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

KeywordQuery ParseKeywords(std::string_view keywords) { return Parser(keywords).Run(); }

}  // namespace sandbox
