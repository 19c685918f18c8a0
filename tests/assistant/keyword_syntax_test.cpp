// Composing and splitting eBay's keyword syntax.
#include "assistant/keyword_syntax.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace {

// Writes the include and exclude lines, then each spelling line, each quoted. It serves gtest's
// parameter printing and the failure messages of the split test.
void PrintLines(const TKeywordLines& l, std::ostream* os) {
  *os << "{include \"" << l.Include.toStdString() << "\", exclude \"" << l.Exclude.toStdString() << "\"";
  for (const QString& s : l.Spellings) *os << ", \"" << s.toStdString() << "\"";
  *os << "}";
}

// The name becomes the test's suffix through the instantiation's name generator, so it must be a
// valid, unique identifier.
struct ComposeCase {
  const char* name;
  TKeywordLines lines;
  const char* composed;
};

// gtest picks up this overload, so failing cases print their lines instead of raw bytes.
void PrintTo(const ComposeCase& c, std::ostream* os) { PrintLines(c.lines, os); }

// Always fills three spelling lines, empty by default, so cases with fewer named spellings still
// compare equal with results holding three.
TKeywordLines L(const char* include, const char* exclude, const char* s1 = "", const char* s2 = "",
                const char* s3 = "") {
  return {QString::fromUtf8(include),
          QString::fromUtf8(exclude),
          {QString::fromUtf8(s1), QString::fromUtf8(s2), QString::fromUtf8(s3)}};
}

class ComposeKeywordsTest : public testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeKeywordsTest, GivesTheKeywordText) {
  EXPECT_EQ(ComposeKeywords(GetParam().lines).toStdString(), GetParam().composed);
}

// Commas outside quotes act as blanks. Each excluded word or quoted phrase gets one minus, and
// each non-empty spelling line becomes a parenthesised comma list. For example, L("a", "b, c", "x
// y", "", "p,q") gives "a -b -c (x,y) (p,q)", skipping the empty line.
INSTANTIATE_TEST_SUITE_P(
    Lines, ComposeKeywordsTest,
    testing::Values(
        ComposeCase{"CommasBecomeBlanksAndEveryExcludedWordGetsAMinus", L("iphone, 13", "defekt bastler"),
                    "iphone 13 -defekt -bastler"},
        ComposeCase{"QuotedExcludedPhraseKeepsItsBlankAndGetsOneMinus", L("", "\"nur abholung\" defekt"),
                    "-\"nur abholung\" -defekt"},
        ComposeCase{"TwoSpellingLinesBecomeTwoGroups", L("kinder*", "defekt", "wagen buggy", "rot blau"),
                    "kinder* -defekt (wagen,buggy) (rot,blau)"},
        ComposeCase{"BlanksInsideQuotesOfASpellingLineSurvive", L("\"VW Käfer\"", "", "\"Typ 1\" Brezel"),
                    "\"VW Käfer\" (\"Typ 1\",Brezel)"},
        ComposeCase{"DoubleBlanksAndCommasCollapseAndAnEmptyLineIsSkipped", L("a", "b, c", "x  y", "", "p,q"),
                    "a -b -c (x,y) (p,q)"},
        ComposeCase{"OnlyABlankGivesAnEmptyText", L(" ", ""), ""},
        ComposeCase{"AllEmptyGivesAnEmptyText", L("", ""), ""},
        ComposeCase{"SurroundingBlanksAndRunsOfBlanksGo", L("  tisch    stuhl  ", "  alt   neu "),
                    "tisch stuhl -alt -neu"},
        ComposeCase{"ExcludeAloneStartsWithItsMinus", L("", "defekt"), "-defekt"},
        ComposeCase{"SpellingLineAloneHasNoLeadingBlank", L("", "", "", "", "a b"), "(a,b)"},
        ComposeCase{"ACommaAndBlankBetweenAlternativesGiveOneComma", L("", "", "rot, blau ,gelb"),
                    "(rot,blau,gelb)"},
        ComposeCase{"ADecimalCommaInsideQuotesStays", L("\"1,5 l\" flasche, pfand", "\"0,7 l\",leer"),
                    "\"1,5 l\" flasche pfand -\"0,7 l\" -leer"}),
    [](const testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

struct SplitCase {
  const char* name;
  const char* keywords;
  TKeywordLines lines;
};

// Prints only the input text, since that alone identifies the case.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.keywords << '"'; }

class SplitKeywordsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitKeywordsTest, FillsTheFiveLines) {
  const TKeywordLines lines = SplitKeywords(QString::fromUtf8(GetParam().keywords));
  // On failure, the lambda prints the lines actually returned.
  EXPECT_EQ(lines, GetParam().lines) << [&] {
    std::ostringstream os;
    PrintLines(lines, &os);
    return os.str();
  }();
}

// Plain words go to the include line and minus words to the exclude line. Groups fill the spelling
// lines in order, at most three. An excluded group goes to the exclude line with its commas. For
// example, "x(a,b)y -(c,d)z" gives include "x y z", exclude "c,d" and first spelling "a,b".
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitKeywordsTest,
    testing::Values(
        SplitCase{"WordsExcludedWordsAndTwoGroups", "iphone 13 -defekt -bastler (wagen,buggy) (rot,blau)",
                  L("iphone 13", "defekt bastler", "wagen,buggy", "rot,blau")},
        SplitCase{"QuotedPhrasesStayWhole", "\"VW Käfer\" -\"x y\" z", L("\"VW Käfer\" z", "\"x y\"")},
        SplitCase{"ACommaSeparatesLikeABlank", "a,b c", L("a b c", "")},
        SplitCase{"AnExcludedGroupGoesToTheExcludeLineWithItsCommas", "-(a,b) c", L("c", "a,b")},
        SplitCase{"AFourthGroupIsDropped", "(a,b) (c,d) (e,f) (g,h)", L("", "", "a,b", "c,d", "e,f")},
        SplitCase{"EmptyText", "", L("", "")},
        SplitCase{"OnlyBlanks", "   ", L("", "")},
        SplitCase{"BlanksInsideAGroupStayInIt", "(a b) c", L("c", "", "a b")},
        SplitCase{"ACommaInsideQuotesIsNoSeparator", "\"a,b\" c", L("\"a,b\" c", "")},
        SplitCase{"RunsOfSeparatorsGiveNoEmptyWords", "a ,  b", L("a b", "")},
        SplitCase{"AGroupTouchedByWordsIsStillAGroup", "x(a,b)y -(c,d)z", L("x y z", "c,d", "a,b")}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Opening the assistant over a text and confirming it unchanged.
struct RoundTripCase {
  const char* name;
  const char* keywords;
  // The text that composing the split lines must give.
  const char* confirmed;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << '"' << c.keywords << '"'; }

class KeywordRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(KeywordRoundTripTest, ConfirmingUnchangedGivesTheNormalisedText) {
  EXPECT_EQ(ComposeKeywords(SplitKeywords(QString::fromUtf8(GetParam().keywords))).toStdString(),
            GetParam().confirmed);
}

// Splitting then composing normalises the text. "-(a,b)" splits into the exclude line "a,b", whose
// comma composes as a separator, giving "-a -b". Groups always come after the words, so "(a,b)x"
// becomes "x (a,b)".
INSTANTIATE_TEST_SUITE_P(
    Texts, KeywordRoundTripTest,
    testing::Values(RoundTripCase{"CommaBetweenWordsBecomesABlank", "iphone, 13", "iphone 13"},
                    RoundTripCase{"ExcludedGroupBecomesExcludedWords", "-(a,b)", "-a -b"},
                    RoundTripCase{"FourthGroupIsLost", "x (a,b) (c,d) (e,f) (g,h)", "x (a,b) (c,d) (e,f)"},
                    RoundTripCase{"ComposedTextStaysAsItIs", "kinder* -defekt (wagen,buggy) (rot,blau)",
                                  "kinder* -defekt (wagen,buggy) (rot,blau)"},
                    RoundTripCase{"ADecimalCommaInAQuotedPhraseStays", "\"1,5 l\" flasche", "\"1,5 l\" flasche"},
                    RoundTripCase{"AGroupFollowedByAWordStaysAGroup", "(a,b)x", "x (a,b)"},
                    RoundTripCase{"QuotedPhrasesStayAsTheyAre", "\"VW Käfer\" -\"nur abholung\" (\"Typ 1\",Brezel)",
                                  "\"VW Käfer\" -\"nur abholung\" (\"Typ 1\",Brezel)"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Any character, even a lone blank, in any of the five lines counts, although a blank-only input
// composes to an empty text. Only all-empty lines give false.
TEST(HasAnyKeywordInput, AnyTextInAnyLineCountsBlanksToo) {
  EXPECT_FALSE(HasAnyKeywordInput(L("", "")));
  EXPECT_TRUE(HasAnyKeywordInput(L(" ", "")));
  EXPECT_TRUE(HasAnyKeywordInput(L("", "x")));
  EXPECT_TRUE(HasAnyKeywordInput(L("", "", "", "", " ")));
}

}  // namespace
