// eBay's keyword syntax, read into a query:
//   words             all must occur (blanks, commas and "+" separate them)
//   -word, -"a b"     must not occur; -(a,b) excludes each alternative
//   (a,b) or (a, b)   at least one alternative; "+" joins the words of one alternative: (a+b,c)
//   "exact phrase"    the words in this order, next to each other
//   word*             any word that begins so
// Words are folded to lower case (umlauts included) and split where the text has punctuation, so
// "usb-c" asks for the word "usb" directly followed by "c".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

struct KeywordWord {
  std::string Text;  // folded
  bool Prefix = false;
};

using KeywordPhrase = std::vector<KeywordWord>;  // consecutive words

struct KeywordAlternative {
  std::vector<KeywordPhrase> Phrases;  // all must occur
};

struct KeywordClause {
  bool Excluded = false;
  std::vector<KeywordAlternative> Alternatives;  // at least one must occur
};

struct KeywordQuery {
  std::vector<KeywordClause> Clauses;  // all must hold
};

KeywordQuery ParseKeywords(std::string_view keywords);

}  // namespace sandbox
