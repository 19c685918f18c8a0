#include <gtest/gtest.h>

#include "case_name.h"

#include "tests/sandbox/tiny_catalogue.h"

namespace sandbox {
namespace {

using testing::TinyCatalogue;
using testing::WithKeywords;

struct KeywordCase {
  const char* keywords;
  bool descriptionSearch;
  const char* found;  // letters of the tiny catalogue, in catalogue order
};

class KeywordSyntaxTest : public ::testing::TestWithParam<KeywordCase> {
 protected:
  static const TinyCatalogue& Catalogue() {
    static const TinyCatalogue catalogue;
    return catalogue;
  }
};

TEST_P(KeywordSyntaxTest, FindsExactlyTheMatchingListings) {
  const KeywordCase& c = GetParam();
  EXPECT_EQ(Catalogue().Found(WithKeywords(c.keywords, c.descriptionSearch)), c.found)
      << "keywords: " << c.keywords;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeywordSyntaxTest,
    ::testing::Values(
        // plain words: all must occur, in any case, the ended listing K never
        KeywordCase{"iphone", false, "AHJ"}, KeywordCase{"IPHONE 13", false, "AJ"},
        KeywordCase{"13 iphone", false, "AJ"}, KeywordCase{"iphone,13", false, "AJ"},
        KeywordCase{"iphone+13", false, "AJ"}, KeywordCase{"iphone13", false, ""},
        KeywordCase{"xyzzy", false, ""}, KeywordCase{"", false, "ABCDEFGHIJ"},
        // umlauts fold like ASCII letters
        KeywordCase{"käfer", false, "EF"}, KeywordCase{"KÄFER", false, "EF"},
        KeywordCase{"kafer", false, ""},
        // exclusions
        KeywordCase{"iphone -defekt", false, "AJ"}, KeywordCase{"-iphone", false, "BCDEFGI"},
        KeywordCase{"-(samsung,apple) kinder*", false, "CD"},
        KeywordCase{"iphone -\"für Bastler\"", false, "AJ"},
        KeywordCase{"iphone -\"Bastler für\"", false, "AHJ"},
        KeywordCase{"-xyzzy käfer", false, "EF"},
        // alternatives, with and without blanks, "+" joining the words of one alternative
        KeywordCase{"(samsung,apple)", false, "ABIJ"},
        KeywordCase{"(samsung, apple)", false, "ABIJ"},
        KeywordCase{"(samsung, apple) galaxy", false, "B"},
        KeywordCase{"(iphone+13, galaxy)", false, "ABJ"},
        KeywordCase{"(iphone+12,kinderwagen)", false, "CH"},
        KeywordCase{"(xyzzy, fox)", false, "C"}, KeywordCase{"(xyzzy, nothing)", false, ""},
        KeywordCase{"(samsung,apple) (ultra,zoll)", false, "BI"},
        // exact phrases keep order and neighbourhood
        KeywordCase{"\"Typ 1\"", false, "E"}, KeywordCase{"\"1 Typ\"", false, ""},
        KeywordCase{"\"vw typ\"", false, ""}, KeywordCase{"(\"Typ 1\",Porzellan)", false, "EF"},
        // word-end wildcard
        KeywordCase{"kinder*", false, "CD"}, KeywordCase{"Kinderw*", false, "C"},
        KeywordCase{"kinder", false, ""}, KeywordCase{"(fern*, ladek*)", false, "GI"},
        // punctuation inside a word asks for the parts in a row
        KeywordCase{"usb-c", false, "G"}, KeywordCase{"USB C", false, "G"},
        KeywordCase{"c-usb", false, ""},
        // the typo search's alternatives find the misspelled title
        KeywordCase{"(efrnseher, fernsehre, fernseer)", false, "I"},
        // description search also looks into subtitle and description
        KeywordCase{"rechnung", false, ""}, KeywordCase{"rechnung", true, "AJ"},
        KeywordCase{"nichtraucherhaushalt", true, "B"}, KeywordCase{"\"iphone mit\"", true, ""},
        KeywordCase{"handy -kaum", true, ""}),
    [](const auto& info) {
      return CaseName(std::string(info.param.keywords) + (info.param.descriptionSearch ? " in descriptions" : ""));
    });

}  // namespace
}  // namespace sandbox
