/*
 * Turns a Browse keyword string into a KeywordQuery of clauses that must all hold. Text outside
 * parentheses gives one clause per blank-separated piece, and each parenthesised group gives one
 * clause whose comma-separated alternatives each need all of their pieces. Each piece is
 * case-folded and split into words by WordScanner, so "usb-c" becomes one phrase of two
 * consecutive words. E.g. "samsung (fernsehre, galaxy)" gives a clause [samsung] and a clause
 * [fernsehre | galaxy].
 */
#include "sandbox/service/browse_keywords.h"

#include "sandbox/text_folding.h"

namespace sandbox {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words of one blank-free piece of text, as a phrase of consecutive words.
KeywordPhrase PhraseOf(std::string_view raw) {
  const std::string folded = FoldCase(raw);
  KeywordPhrase phrase;
  WordScanner scanner(folded);
  // The scanner returns an empty view when it has no more words.
  for (std::string_view w = scanner.Next(); !w.empty(); w = scanner.Next()) phrase.push_back({std::string(w), false});
  return phrase;
}

// Every blank-separated piece of `text` as one phrase each: all must occur.
KeywordAlternative AllOf(std::string_view text) {
  KeywordAlternative alternative;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    size_t end = pos;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    KeywordPhrase phrase = PhraseOf(text.substr(pos, end - pos));
    // A piece with no words, such as pure punctuation, adds no phrase.
    if (!phrase.empty()) alternative.Phrases.push_back(std::move(phrase));
    pos = end;
  }
  return alternative;
}

void AddAndWords(std::string_view text, KeywordQuery& query) {
  for (KeywordPhrase& phrase : AllOf(text).Phrases) {
    KeywordClause clause;
    clause.Alternatives.push_back({{std::move(phrase)}});
    query.Clauses.push_back(std::move(clause));
  }
}

void AddOrGroup(std::string_view inside, KeywordQuery& query) {
  KeywordClause clause;
  size_t pos = 0;
  // The test is `<=`, so the text after the last comma is also read; e.g. "a,b" reads "a" (pos 0),
  // then "b" (pos 2), and stops at pos 4.
  while (pos <= inside.size()) {
    size_t comma = inside.find(',', pos);
    if (comma == std::string_view::npos) comma = inside.size();
    KeywordAlternative alternative = AllOf(inside.substr(pos, comma - pos));
    if (!alternative.Phrases.empty()) clause.Alternatives.push_back(std::move(alternative));
    pos = comma + 1;
  }
  if (!clause.Alternatives.empty()) query.Clauses.push_back(std::move(clause));
}

}  // namespace

KeywordQuery ParseBrowseKeywords(std::string_view q) {
  KeywordQuery query;
  size_t pos = 0;
  while (pos < q.size()) {
    const size_t open = q.find('(', pos);
    if (open == std::string_view::npos) {
      AddAndWords(q.substr(pos), query);
      break;
    }
    AddAndWords(q.substr(pos, open - pos), query);
    // A "(" with no ")" takes the rest of the text as its group.
    const size_t close = q.find(')', open + 1);
    const size_t end = close == std::string_view::npos ? q.size() : close;
    AddOrGroup(q.substr(open + 1, end - open - 1), query);
    // Steps past the ")" unless the group ran to the end.
    pos = end == q.size() ? end : end + 1;
  }
  return query;
}

}  // namespace sandbox
