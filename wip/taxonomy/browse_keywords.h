// The Browse API's keyword syntax of `q`, read on its own terms (eBay documents no more than this):
//   words separated by blanks   all must occur (AND)
//   (a, b)                      at least one of the comma-separated alternatives (OR); the words
//                               of one alternative must all occur
// Nothing else means anything: "-word" is the word, "word*" is the word ("*" is not allowed, and
// is dropped), "+" and quotation marks are punctuation. Words are folded and split at punctuation
// like the listings' words, so "usb-c" asks for "usb" directly followed by "c".
#pragma once

#include <string_view>

#include "sandbox/keyword_syntax.h"

namespace sandbox {

KeywordQuery ParseBrowseKeywords(std::string_view q);

}  // namespace sandbox
