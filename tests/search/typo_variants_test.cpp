#include "search/typo_variants.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

struct TypoCase
{
    const char* text;
    const char* expected;
};

TEST(BuildTypoVariants, GivesTheOrExpressionOfAllVariants)
{
    const TypoCase cases[] = {
        {"abc", "(bc, bac, aabc, ac, acb, abbc, ab, abcc, sbc, anc, avc, abv, abx, aac, bbc, abb, acc, apc, abk)"},
        // No deletion variant for one character: the empty text is never added.
        {"a", "(aa, s)"},
        {"ü", "(üü, p)"},
        // ß has no table entry: only its doubling remains.
        {"ß", "(ßß)"},
        {"", "()"},
        {"   ", "()"},
        {"\t\r\n", "()"},
        // Only A to Z are lower-cased; leading and trailing blanks and control characters go.
        {"ABC", "(bc, bac, aabc, ac, acb, abbc, ab, abcc, sbc, anc, avc, abv, abx, aac, bbc, abb, acc, apc, abk)"},
        {" \tabc\n ", "(bc, bac, aabc, ac, acb, abbc, ab, abcc, sbc, anc, avc, abv, abx, aac, bbc, abb, acc, apc, abk)"},
        // Blank positions are skipped, but a neighbour may still be swapped with
        // or copied over a blank; the user's blanks become plus signs.
        {"a b", "(+b, +ab, aa+b, a+, a+bb, s+b, a+n, a+v, aab, ++b, a+p)"},
        // The user's tildes become blanks, just like the separators.
        {"a~", "( ,  a, aa , a, a  , s , aa,   )"},
    };
    for (const TypoCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BuildTypoVariants(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(BuildTypoVariants, IgnoresTheCaseOfLettersAToZ)
{
    EXPECT_EQ(BuildTypoVariants(QStringLiteral("Tisch")), BuildTypoVariants(QStringLiteral("tisch")));
    EXPECT_EQ(BuildTypoVariants(QStringLiteral("TISCH")), BuildTypoVariants(QStringLiteral("tisch")));
}

TEST(BuildTypoVariants, KeepsUpperCaseUmlautsWithoutTableEntry)
{
    const QStringList upper = BuildTypoVariantList(QStringLiteral("ÄPFEL"));
    EXPECT_EQ(upper, BuildTypoVariantList(QStringLiteral("Äpfel")));
    EXPECT_TRUE(upper.contains(QStringLiteral("Äpfell")));
    EXPECT_FALSE(upper.contains(QStringLiteral("öpfel")));
    EXPECT_FALSE(upper.contains(QStringLiteral("äpfel")));
    // The lower-case umlaut does have neighbours.
    EXPECT_TRUE(BuildTypoVariantList(QStringLiteral("äpfel")).contains(QStringLiteral("öpfel")));
}

TEST(BuildTypoVariantList, HoldsEachVariantOnceAndNeverTheEmptyText)
{
    QStringList variants = BuildTypoVariantList(QStringLiteral("moos"));
    // Swapping or copying the two o gives the word itself: listed once.
    EXPECT_EQ(variants.count(QStringLiteral("moos")), 1);
    EXPECT_EQ(variants.removeDuplicates(), 0);

    EXPECT_FALSE(BuildTypoVariantList(QStringLiteral("x")).contains(QString()));
}

TEST(BuildTypoVariants, ShortTextFitsCompletely)
{
    const QStringList variants = BuildTypoVariantList(QStringLiteral("laptop"));
    const QString result = BuildTypoVariants(QStringLiteral("laptop"));
    EXPECT_EQ(result, u'(' + variants.join(QStringLiteral(", ")) + u')');
    EXPECT_LE(result.size(), 348);
}

// Every alternative of a cut result is a variant, in list order, and the
// result closes right after the last one that fit.
void ExpectCutResult(const QString& text)
{
    SCOPED_TRACE(text.toStdString());
    const QStringList variants = BuildTypoVariantList(text);
    const QString result = BuildTypoVariants(text);
    ASSERT_TRUE(result.startsWith(u'(') && result.endsWith(u')'));
    EXPECT_LE(result.size(), 348);
    EXPECT_FALSE(result.endsWith(QStringLiteral(", )")));

    const QStringList shown = result.mid(1, result.size() - 2).split(QStringLiteral(", "));
    EXPECT_LT(shown.size(), variants.size());
    qsizetype next = 0;
    for (const QString& alternative : shown) {
        QString variant = alternative;
        variant.replace(u'+', u' ');
        const qsizetype at = variants.indexOf(variant, next);
        ASSERT_GE(at, 0) << alternative.toStdString();
        next = at + 1;
    }
}

TEST(BuildTypoVariants, LongTextIsCutToTheKeywordLimit)
{
    ExpectCutResult(QStringLiteral("fahrrad"));
    ExpectCutResult(QStringLiteral("rotes fahrrad"));
    ExpectCutResult(QStringLiteral("Kinderfahrrad mit Stützrädern 20 Zoll"));
}

TEST(JoinTypoVariants, SkipsWhatDoesNotFitAndGoesOn)
{
    const QString longVariant(340, u'x');
    const QString tooLong(10, u'y');
    // The opening parenthesis, 340 x and the separator leave room for z only.
    EXPECT_EQ(JoinTypoVariants({longVariant, tooLong, QStringLiteral("z")}), u'(' + longVariant + QStringLiteral(", z)"));
    // A separator left at the end by a skipped last variant is removed.
    EXPECT_EQ(JoinTypoVariants({longVariant, tooLong}), u'(' + longVariant + u')');
}

TEST(JoinTypoVariants, StaysBelowThreeHundredFortyEightBeforeClosing)
{
    const QString fits(346, u'x');  // "(" + 346 = 347 characters
    const QString misses(347, u'x'); // "(" + 347 = 348 characters: too long
    EXPECT_EQ(JoinTypoVariants({fits}).size(), 348);
    EXPECT_EQ(JoinTypoVariants({misses}), QStringLiteral("()"));
    EXPECT_EQ(JoinTypoVariants({}), QStringLiteral("()"));
}

} // namespace
