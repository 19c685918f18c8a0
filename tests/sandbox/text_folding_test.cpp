/*
 * Checks the text folding helpers. FoldCase lowers Latin capitals, accented ones included, and
 * leaves signs and quotation marks untouched. SplitWords both folds the text and cuts it into word
 * tokens.
 */
#include "sandbox/text_folding.h"

#include <gtest/gtest.h>

namespace sandbox {
namespace {

TEST(FoldCaseTest, LowersGermanAndOtherLatinCapitals) {
  EXPECT_EQ(FoldCase("VW KÄFER Öl ÜBER"), "vw käfer öl über");
  EXPECT_EQ(FoldCase("STRA\xE1\xBA\x9E"
                     "E"),
            "straße");  // capital sharp s
  EXPECT_EQ(FoldCase("straße"), "straße");
  EXPECT_EQ(FoldCase("ÉCOLE À ÇA ØRE"), "école à ça øre");
  EXPECT_EQ(FoldCase("ŁÓDŹ KRAKÓW GDAŃSK ŠKODA"), "łódź kraków gdańsk škoda");
  EXPECT_EQ(FoldCase("× ÷ 5€ „Zitat“"), "× ÷ 5€ „zitat“");  // signs stay as they are
}

TEST(SplitWordsTest, SplitsAtBlanksAndPunctuationButKeepsLetters) {
  using Words = std::vector<std::string>;
  // The en dash is dropped like any other punctuation, while "2m" stays whole, so digits and
  // letters join into a single word.
  EXPECT_EQ(SplitWords("USB-C Ladekabel – 2m"), (Words{"usb", "c", "ladekabel", "2m"}));
  EXPECT_EQ(SplitWords("„Käfer“, Typ 1!"), (Words{"käfer", "typ", "1"}));
  EXPECT_EQ(SplitWords("Preis: 5€ (VB)"), (Words{"preis", "5", "vb"}));
  // A dot or apostrophe also splits, so "Levi's" yields two tokens.
  EXPECT_EQ(SplitWords("s.Oliver Levi's"), (Words{"s", "oliver", "levi", "s"}));
  EXPECT_EQ(SplitWords("Größe\xC2\xA0XL"), (Words{"größe", "xl"}));  // no-break space
  // Text made only of blanks and dashes yields no words, not empty tokens.
  EXPECT_TRUE(SplitWords(" -- ").empty());
}

}  // namespace
}  // namespace sandbox
