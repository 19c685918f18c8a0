#include "sandbox/browse_keyword_syntax.h"

#include "sandbox/text_folding.h"

namespace sandbox {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

// The words of one piece between separators, consecutive in the text; none is a prefix.
KeywordPhrase WordsOf(std::string_view piece) {
  const std::string folded = FoldCase(piece);
  KeywordPhrase phrase;
  WordScanner scanner(folded);
  for (std::string_view w = scanner.Next(); !w.empty(); w = scanner.Next()) phrase.push_back({std::string(w), false});
  return phrase;
}

// The pieces of `text` that hold a word, in order.
std::vector<KeywordPhrase> PiecesOf(std::string_view text) {
  std::vector<KeywordPhrase> pieces;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    KeywordPhrase phrase = WordsOf(text.substr(i, end - i));
    if (!phrase.empty()) pieces.push_back(std::move(phrase));
    i = end;
  }
  return pieces;
}

// Each piece must occur.
void AddAndPieces(std::string_view text, KeywordQuery& query) {
  for (KeywordPhrase& phrase : PiecesOf(text)) {
    KeywordClause clause;
    clause.Alternatives.push_back(KeywordAlternative{{std::move(phrase)}});
    query.Clauses.push_back(std::move(clause));
  }
}

// The inside of "( … )": alternatives separated by commas.
void AddOrGroup(std::string_view group, KeywordQuery& query) {
  KeywordClause clause;
  size_t start = 0;
  while (start <= group.size()) {
    size_t comma = group.find(',', start);
    if (comma == std::string_view::npos) comma = group.size();
    KeywordAlternative alternative;
    alternative.Phrases = PiecesOf(group.substr(start, comma - start));
    if (!alternative.Phrases.empty()) clause.Alternatives.push_back(std::move(alternative));
    start = comma + 1;
  }
  if (!clause.Alternatives.empty()) query.Clauses.push_back(std::move(clause));
}

}  // namespace

KeywordQuery ParseBrowseKeywords(std::string_view q) {
  KeywordQuery query;
  size_t pos = 0;
  while (pos < q.size()) {
    const size_t open = q.find('(', pos);
    AddAndPieces(q.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos), query);
    if (open == std::string_view::npos) break;
    size_t close = q.find(')', open + 1);
    if (close == std::string_view::npos) close = q.size();  // an open group runs to the end
    AddOrGroup(q.substr(open + 1, close - open - 1), query);
    pos = close + 1;
  }
  return query;
}

}  // namespace sandbox
