/*
 * Checks the listing text helpers. Misspell must put exactly one slip into the longest word of a
 * text and keep that word's first letter. It must leave a text unchanged when no word is long
 * enough. MakeTitle must give a non-empty title of at most 80 characters for every topic.
 */
#include "sandbox/listing_text.h"

#include <gtest/gtest.h>

#include "tests/sandbox/typing_slips.h"

namespace sandbox {
namespace {

TEST(MisspellTest, MakesOneSlipInTheLongestWord) {
  Rng rng(5);
  for (int round = 0; round < 200; ++round) {
    for (std::string_view word : {"Fernseher", "moos", "Kaffeemaschine", "Waschmaschine"}) {
      const std::string typo = Misspell(word, rng);
      EXPECT_TRUE(testing::OneSlipAway(word, typo)) << word << " -> " << typo;
      EXPECT_EQ(typo.front(), word.front()) << typo;  // the first letter is always right
    }
    // In "Coffee Machine" the second word is the longer one, so the first seven characters
    // ("Coffee " with its space) must come back untouched and only "Machine" may change.
    EXPECT_EQ(Misspell("Coffee Machine", rng).substr(0, 7), "Coffee ");
    EXPECT_TRUE(testing::OneSlipAway("Machine", Misspell("Coffee Machine", rng).substr(7)));
  }
}

TEST(MisspellTest, LeavesShortWordsAlone) {
  Rng rng(5);
  for (std::string_view text : {"TV", "CD", "Ski", "LP 12", "Kühl"})
    EXPECT_EQ(Misspell(text, rng), text);
}

TEST(ListingTextTest, TitlesStayWithinEightyCharacters) {
  Rng rng(9);
  for (const Topic& topic : Topics())
    for (int i = 0; i < 50; ++i) {
      const std::string title =
          MakeTitle({&topic, nullptr, {}, SiteLanguage::German, 3000, i % 2 == 0}, rng);
      EXPECT_FALSE(title.empty());
      EXPECT_LE(title.size(), 80u) << title;
    }
}

}  // namespace
}  // namespace sandbox
