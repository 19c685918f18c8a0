/*
 * Tests SplitSellerList, which splits semicolon-separated seller text into names. It stops at the
 * first empty piece after the first, so "a;;b" gives only "a". A leading empty piece is kept, and
 * pieces keep their blanks.
 */
#include "search/seller_list.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitSellerList, EndsAtTheFirstEmptyPieceAfterTheFirst)
{
    const struct
    {
        const char* text;
        QStringList names;
    } cases[] = {
        {"a", {"a"}},
        {"a;b", {"a", "b"}},
        {"a;b;c", {"a", "b", "c"}},
        {"a;;b", {"a"}},
        {"a;", {"a"}},
        {";a", {"", "a"}},       // the first piece is always taken
        {" a ; b ", {" a ", " b "}}, // pieces are not trimmed
        {"händler_1;shop-2", {"händler_1", "shop-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitSellerList(QString::fromUtf8(c.text)), c.names);
    }
}

} // namespace
