// The Browse API's keyword syntax (its `q`), read into the same query shape as eBay's Finding
// syntax, on its own reading of what eBay documents:
//   words separated by blanks   all must occur (AND)
//   (a, b) or (a,b)             one of the comma-separated alternatives must occur (OR); the words
//                               of one alternative must all occur
// Nothing else means anything: "-", "*", "+" and quotes are punctuation like any other, so "-word"
// asks for the word, "word*" for the word itself, "a+b" for a directly followed by b, and a quoted
// phrase for its words wherever they are. A comma outside parentheses separates like a blank. The
// text is read as it comes; the cut after 100 characters is the request reader's.
#pragma once

#include <string_view>

#include "sandbox/keyword_syntax.h"

namespace sandbox {

KeywordQuery ParseBrowseKeywords(std::string_view q);

}  // namespace sandbox
