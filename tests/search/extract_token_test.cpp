/*
 * Checks ExtractToken, which returns the n-th piece of a text split at a separator, counting from
 * 1.
 */
#include "search/extract_token.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractToken, ReturnsTheNthPiece)
{
    const struct
    {
        const char* text;
        char separator;
        int n;
        const char* piece;
    } cases[] = {
        {"a(b(c", '(', 1, "a"},
        {"a(b(c", '(', 2, "b"},
        {"a(b(c", '(', 3, "c"},
        {"a(b(c", '(', 4, ""}, // only two separators
        {"a(b(c", '(', 0, ""},
        {"a(b(c", '(', -1, ""},
        {"abc", ';', 1, "abc"},
        {"abc", ';', 2, ""},
        {"a;;b", ';', 2, ""},
        {"a;;b", ';', 3, "b"},
        {";x", ';', 1, ""},
        {"a(", '(', 2, ""},
        {"", ';', 1, ""},
    };
    // Empty pieces count, so in "a;;b" piece 2 is empty and "b" is piece 3. An n of 0 or less, or
    // one past the last piece, gives empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.n);
        EXPECT_EQ(ExtractToken(QString::fromUtf8(c.text), QChar(c.separator), c.n), QString::fromUtf8(c.piece));
    }
}

} // namespace
