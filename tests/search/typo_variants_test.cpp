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

namespace {

// The alternatives of an expression "(a, b+c)" as variants: "a", "b c".
QStringList AlternativesOf(const QString& expression)
{
    QStringList alternatives = expression.mid(1, expression.size() - 2).split(QStringLiteral(", "));
    for (QString& alternative : alternatives)
        alternative.replace(u'+', u' ');
    return alternatives;
}

bool ParenthesesBalanced(const QString& text)
{
    int depth = 0;
    for (QChar c : text) {
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

struct SplitCase
{
    const char* text;
    qsizetype maxLength;
    qsizetype expressions; // how many the generator order needs
};

TEST(SplitTypoExpressions, PutsEveryVariantWholeIntoExactlyOneExpressionWithinTheLimit)
{
    const SplitCase cases[] = {
        {"laptop", kFindingKeywordsLength, 1},
        {"abc", kBrowseKeywordsLength, 1},
        {"kinderwagen", kFindingKeywordsLength, 3}, // 75 variants, 26 to 28 each
        {"kinderwagen", kBrowseKeywordsLength, 11},  // 7 each, 5 in the last
        {"rotes auto", kBrowseKeywordsLength, 8}, // two words: "rotes+autto"
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.maxLength));
        const QStringList variants = BuildTypoVariantList(QString::fromUtf8(c.text));
        const QStringList expressions = SplitTypoExpressions(variants, c.maxLength);
        EXPECT_EQ(expressions.size(), c.expressions);
        QStringList searched;
        for (const QString& expression : expressions) {
            EXPECT_LE(expression.size(), c.maxLength) << expression.toStdString();
            EXPECT_TRUE(expression.startsWith(u'(') && expression.endsWith(u')')) << expression.toStdString();
            EXPECT_TRUE(ParenthesesBalanced(expression)) << expression.toStdString();
            searched += AlternativesOf(expression);
        }
        // Every variant once, whole, in generator order; the typed text is not added.
        EXPECT_EQ(searched, variants);
        EXPECT_FALSE(searched.contains(QString::fromUtf8(c.text)));
    }
}

TEST(SplitTypoExpressions, ShortTextGivesTheOneExpressionOfTheJoin)
{
    EXPECT_EQ(BuildTypoExpressions(QStringLiteral("abc"), kBrowseKeywordsLength),
              QStringList{BuildTypoVariants(QStringLiteral("abc"))});
    EXPECT_EQ(BuildTypoExpressions(QStringLiteral("a b"), kFindingKeywordsLength),
              QStringList{QStringLiteral("(+b, +ab, aa+b, a+, a+bb, s+b, a+n, a+v, aab, ++b, a+p)")});
}

TEST(SplitTypoExpressions, BeginsANewExpressionWhereTheNextVariantWouldPassTheLimit)
{
    const QStringList variants{QStringLiteral("aaaa"), QStringLiteral("bbb"), QStringLiteral("cc"), QStringLiteral("d")};
    // "(aaaa, bbb)" has 11 characters: exactly the limit.
    EXPECT_EQ(SplitTypoExpressions(variants, 11), (QStringList{QStringLiteral("(aaaa, bbb)"), QStringLiteral("(cc, d)")}));
    EXPECT_EQ(SplitTypoExpressions(variants, 10),
              (QStringList{QStringLiteral("(aaaa)"), QStringLiteral("(bbb, cc)"), QStringLiteral("(d)")}));
    // A later, shorter variant does not jump ahead into an earlier expression.
    EXPECT_EQ(SplitTypoExpressions({QStringLiteral("aaaa"), QStringLiteral("bbbbbbb"), QStringLiteral("c")}, 10),
              (QStringList{QStringLiteral("(aaaa)"), QStringLiteral("(bbbbbbb)"), QStringLiteral("(c)")}));
}

TEST(SplitTypoExpressions, LeavesOutOnlyWhatCannotBeSentAtAll)
{
    // Six characters need eight with the parentheses.
    EXPECT_EQ(SplitTypoExpressions({QStringLiteral("abcdef"), QStringLiteral("x")}, 7), QStringList{QStringLiteral("(x)")});
    EXPECT_EQ(SplitTypoExpressions({QStringLiteral("abcdef")}, 8), QStringList{QStringLiteral("(abcdef)")});
    EXPECT_TRUE(SplitTypoExpressions({}, kFindingKeywordsLength).isEmpty());
}

} // namespace
