/*
 * Checks FormatThousands, which puts the locale's group separator between each three digits from
 * the right of a whole-number text or a count, and returns any other text unchanged.
 */
#include "search/format_thousands.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatThousands, GroupsDigitsByThreeFromTheRight)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct
    {
        const char* number;
        const char* inGerman;
        const char* inEnglish;
    } cases[] = {
        {"0", "0", "0"},
        {"999", "999", "999"},
        {"1000", "1.000", "1,000"},
        {"12345", "12.345", "12,345"},
        {"100000", "100.000", "100,000"},
        {"1234567", "1.234.567", "1,234,567"},
        {"-1234", "-1.234", "-1,234"},
        {"-123", "-123", "-123"},
        {"123456789012345678901", "123.456.789.012.345.678.901", "123,456,789,012,345,678,901"},
    };
    // The 21-digit case is too large for a 64-bit integer, and it must still be grouped. A leading
    // minus stays in front and is not counted as a digit, so -123 gets no separator.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FormatThousands(QString::fromUtf8(c.number), german), QString::fromUtf8(c.inGerman));
        EXPECT_EQ(FormatThousands(QString::fromUtf8(c.number), english), QString::fromUtf8(c.inEnglish));
    }
}

TEST(FormatThousands, FormatsCounts)
{
    EXPECT_EQ(FormatThousands(10000, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("10.000"));
    EXPECT_EQ(FormatThousands(300, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("300"));
    EXPECT_EQ(FormatThousands(2500000, QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("2,500,000"));
}

TEST(FormatThousands, LeavesTextsThatAreNoWholeNumberAlone)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // A leading space, a decimal point, a lone minus or letters make the text no whole number, so
    // it comes back exactly as given.
    for (const char* text : {"", "-", "12a45", "1234.5", " 1234"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatThousands(QString::fromUtf8(text), german), QString::fromUtf8(text));
    }
}

} // namespace
