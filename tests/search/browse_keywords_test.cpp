/*
 * Checks TranslateBrowseKeywords, which turns a keyword text in Finding syntax into q strings for
 * the Browse API, each at most the given length (100 in every call here). Words Browse cannot
 * search go into title rules instead: required phrases, excluded phrases and OneOf groups of
 * alternatives. Each change gets a German sentence in Changes. The table test checks these parts
 * case by case, the middle tests check how long texts are spread over several requests or moved to
 * the title rules, and the last test checks Titles.Accepts on sample titles.
 */
#include "search/browse_keywords.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using Words = QList<QStringList>;

// One typed text and everything expected from it. Required and Excluded hold phrases, and each
// phrase is a list of its words.
struct TranslationCase {
  const char* Typed;
  QStringList Queries;
  Words Required;
  Words Excluded;
  int Changes;  // sentences in the warning
};

// Worked trace: "kinderwagen -defekt -(rost,delle)" leaves only "kinderwagen" for q and becomes
// three one-word excluded phrases, yet it gets a single sentence, because all exclusions share
// one. "(kinder*,baby) -rost*" gets two sentences, one for the exclusion and one for the
// wildcards. "-zzqxj" leaves no query at all.
TEST(TranslateBrowseKeywords, FindingSyntaxBecomesQAndTitleRules) {
  const TranslationCase cases[] = {
      {"kinderwagen", {"kinderwagen"}, {}, {}, 0},
      {"  kinderwagen   rot ", {"kinderwagen rot"}, {}, {}, 0},
      {"kinder+wagen", {"kinder wagen"}, {}, {}, 0},  // AND is a blank, never "+"
      {"(rot,blau) wagen", {"wagen (rot, blau)"}, {}, {}, 0},
      {"x(a,b)y", {"x y (a, b)"}, {}, {}, 0},
      {"(rot wagen,blauer+bus)", {"(rot wagen, blauer bus)"}, {}, {}, 0},
      {"\"rote wagen\" kinder", {"\"rote wagen\" kinder"}, {{"rote", "wagen"}}, {}, 0},
      {"(\"1,5 l\",flasche)", {"(\"1,5 l\", flasche)"}, {}, {}, 0},
      {"kinderwagen -defekt -(rost,delle)", {"kinderwagen"}, {}, {{"defekt"}, {"rost"}, {"delle"}}, 1},
      {"-\"nicht fahrbereit\" auto", {"auto"}, {}, {{"nicht", "fahrbereit"}}, 1},
      {"kinder* wagen", {"kinder wagen"}, {}, {}, 1},
      {"(kinder*,baby) -rost*", {"(kinder, baby)"}, {}, {{"rost"}}, 2},
      {"\"rote wag*\"", {"\"rote wag\""}, {{"rote", "wag"}}, {}, 1},
      {"wagen)", {"wagen"}, {}, {}, 0},  // a stray parenthesis would open nothing at eBay
      {"-zzqxj", {}, {}, {{"zzqxj"}}, 1},
      {"a - b", {"a b"}, {}, {}, 0},  // a lone minus excludes nothing
      {"", {}, {}, {}, 0},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TBrowseKeywords k = TranslateBrowseKeywords(QString::fromUtf8(c.Typed), 100);
    EXPECT_EQ(k.Queries, c.Queries);
    EXPECT_EQ(k.Titles.Required, c.Required);
    EXPECT_EQ(k.Titles.Excluded, c.Excluded);
    // On a mismatch the sentences are printed, one per line.
    EXPECT_EQ(k.Changes.size(), c.Changes) << k.Changes.join('\n').toStdString();
  }
}

// The exclusions' sentence comes first and the wildcard's second, although the wildcard was typed
// first. The exclusions are quoted as typed, with their minus signs and parentheses.
TEST(TranslateBrowseKeywords, TheWarningNamesWhatWasChanged) {
  const TBrowseKeywords k = TranslateBrowseKeywords(QStringLiteral("kinder* -defekt -(rost,delle)"), 100);
  ASSERT_EQ(k.Changes.size(), 2);
  EXPECT_EQ(k.Changes[0],
            "Ausschlüsse (-defekt -(rost,delle)) kann die Browse API nicht suchen: Artikel, deren Titel sie enthalten, "
            "werden aus dem Ergebnis entfernt.");
  EXPECT_EQ(k.Changes[1], "Platzhalter (*) kennt die Browse API nicht: kinder* wird ohne * verwendet.");
}

// Splits "(a, b, c)" into its alternatives.
QStringList AlternativesOf(const QString& group) {
  // Drops the outer parentheses and splits at ", ", the separator the translation writes, not the
  // typed comma. For example "(a, b)" gives mid(1, 4) = "a, b", which splits into "a" and "b".
  return group.mid(1, group.size() - 2).split(QStringLiteral(", "));
}

// Thirty alternatives of seven characters each, plus two characters of separator each, come to
// about 270 characters, far more than 100. The group must therefore be spread over several
// requests, and each request repeats the AND word "kinderwagen".
TEST(TranslateBrowseKeywords, ALongOrTextIsSplitIntoRequestsNeverCut) {
  QStringList colours;
  // arg(i, 2, 10, '0') pads each number to two digits, so the alternatives run from farbe00 to
  // farbe29, all the same length.
  for (int i = 0; i < 30; ++i) colours << QStringLiteral("farbe%1").arg(i, 2, 10, QLatin1Char('0'));
  const QString typed = QStringLiteral("kinderwagen (%1)").arg(colours.join(','));
  const TBrowseKeywords k = TranslateBrowseKeywords(typed, 100);
  ASSERT_GT(k.Queries.size(), 1);
  QStringList seen;
  for (const QString& q : k.Queries) {
    SCOPED_TRACE(q.toStdString());
    EXPECT_LE(q.size(), 100);
    ASSERT_TRUE(q.startsWith(QStringLiteral("kinderwagen (")));
    ASSERT_TRUE(q.endsWith(u')'));
    // Cuts off the leading "kinderwagen " so that AlternativesOf sees only the parenthesised
    // group.
    seen << AlternativesOf(q.mid(QStringLiteral("kinderwagen ").size()));
  }
  EXPECT_EQ(seen, colours);  // each alternative once, whole, in typed order
  EXPECT_TRUE(k.Changes.isEmpty());
  EXPECT_TRUE(k.Titles.IsEmpty());
}

// Two groups of twelve alternatives each do not fit into one request of 100 characters. The test
// does not demand any particular split. It only demands that the requests together cover all 144
// pairs.
TEST(TranslateBrowseKeywords, TwoLongGroupsGiveEveryCombination) {
  QStringList a, b;
  for (int i = 0; i < 12; ++i) a << QStringLiteral("alpha%1").arg(i, 2, 10, QLatin1Char('0'));
  for (int i = 0; i < 12; ++i) b << QStringLiteral("beta%1").arg(i, 2, 10, QLatin1Char('0'));
  const TBrowseKeywords k = TranslateBrowseKeywords(QStringLiteral("(%1) (%2)").arg(a.join(','), b.join(',')), 100);
  QSet<QString> pairs;
  for (const QString& q : k.Queries) {
    SCOPED_TRACE(q.toStdString());
    EXPECT_LE(q.size(), 100);
    // ") (" is where the two groups meet. left(split + 1) keeps the first group's closing
    // parenthesis, and mid(split + 2) starts at the second group's opening one.
    const qsizetype split = q.indexOf(QStringLiteral(") ("));
    ASSERT_GT(split, 0);
    for (const QString& x : AlternativesOf(q.left(split + 1)))
      for (const QString& y : AlternativesOf(q.mid(split + 2))) pairs.insert(x + u'|' + y);
  }
  // A set is used, so a pair searched by more than one request still counts once.
  EXPECT_EQ(pairs.size(), a.size() * b.size());  // every pair searched
}

// Fourteen words of nine characters each, with blanks between them and " (rot, blau)" after them,
// come to 151 characters. Only a leading run of words fits into q. Each of the remaining words
// becomes a one-word required phrase, and all of them share one Changes sentence.
TEST(TranslateBrowseKeywords, AndWordsBeyondTheLimitAreCheckedOnTheTitles) {
  QStringList words;
  for (int i = 0; i < 14; ++i) words << QStringLiteral("begriff%1").arg(i, 2, 10, QLatin1Char('0'));
  const TBrowseKeywords k = TranslateBrowseKeywords(words.join(' ') + QStringLiteral(" (rot,blau)"), 100);
  ASSERT_EQ(k.Queries.size(), 1);
  const QString& q = k.Queries.front();
  EXPECT_LE(q.size(), 100);
  EXPECT_TRUE(q.endsWith(QStringLiteral(" (rot, blau)"))) << q.toStdString();
  // chopped removes the group at the end, so the words that were sent are what is left.
  const QStringList sent = q.chopped(QStringLiteral(" (rot, blau)").size()).split(u' ');
  ASSERT_LT(sent.size(), words.size());
  // The words sent are a prefix of the typed words, in typed order.
  EXPECT_EQ(sent, words.mid(0, sent.size()));
  Words beyond;
  for (const QString& w : words.mid(sent.size())) beyond << QStringList{w};
  EXPECT_EQ(k.Titles.Required, beyond);
  ASSERT_EQ(k.Changes.size(), 1);
  EXPECT_TRUE(k.Changes[0].startsWith("Die Browse API nimmt höchstens 100 Zeichen Suchbegriffe an: „begriff"));
}

TEST(TranslateBrowseKeywords, GroupsBeyondTheLimitAreCheckedOnTheTitles) {
  // Four groups whose shortest request would already pass 100 characters: the last goes to the
  // titles, where one of its alternatives must occur.
  const QString a = QStringLiteral("kinderwagenzubehoer%1");
  // Each group holds two alternatives: a single word, and that word with the next number followed
  // by "teil".
  QStringList groups;
  for (int g = 0; g < 4; ++g) groups << QStringLiteral("(%1,%2 teil)").arg(a.arg(g * 2), a.arg(g * 2 + 1));
  const TBrowseKeywords k = TranslateBrowseKeywords(groups.join(' '), 100);
  ASSERT_FALSE(k.Queries.isEmpty());
  for (const QString& q : k.Queries) EXPECT_LE(q.size(), 100) << q.toStdString();
  // The fourth group's second alternative appears in no request.
  EXPECT_FALSE(k.Queries.join(' ').contains(a.arg(7)));
  ASSERT_EQ(k.Titles.OneOf.size(), 1);
  // The one OneOf entry is the fourth group, and each of its alternatives is a list of words.
  EXPECT_EQ(k.Titles.OneOf[0], (Words{{a.arg(6)}, {a.arg(7), "teil"}}));
  EXPECT_TRUE(k.Titles.Accepts("Teil: " + a.arg(7)));  // the words of one alternative, in any order
  // "komplett" is no "teil", so the two-word alternative fails, and the other alternative is
  // absent from this title.
  EXPECT_FALSE(k.Titles.Accepts(a.arg(7) + " komplett"));
  ASSERT_EQ(k.Changes.size(), 1);
  EXPECT_TRUE(k.Changes[0].contains("(" + a.arg(6) + ", " + a.arg(7) + " teil) wird nur in den Artikeltiteln geprüft"))
      << k.Changes[0].toStdString();
}

// A typed text, a title, and whether the title's row is kept.
struct TitleCase {
  const char* Typed;
  const char* Title;
  bool Kept;
};

// The cases show how Accepts matches. Case does not count ("DEFEKT!" is excluded), and only whole
// words count ("defekte" is not excluded). A phrase must appear as consecutive words in its order,
// and a dash between the words breaks nothing.
TEST(BrowseTitleRules, KeepOnlyTitlesThatHoldThePhrasesAndNoExclusion) {
  const TitleCase cases[] = {
      {"kinderwagen -defekt", "Kinderwagen rot, DEFEKT!", false},
      {"kinderwagen -defekt", "Kinderwagen defekte Bremse", true},  // whole words only
      {"kinderwagen -(rost,delle)", "Kinderwagen mit Delle", false},
      {"\"rote wagen\"", "Zwei Rote Wagen zu verkaufen", true},
      {"\"rote wagen\"", "Roter Wagen", false},
      {"\"rote wagen\"", "Wagen, rote Farbe", false},  // the words in their order
      {"-\"nicht fahrbereit\" auto", "Auto nicht mehr fahrbereit", true},
      {"-\"nicht fahrbereit\" auto", "Auto – nicht fahrbereit", false},
      {"kinderwagen", "Öffnungszeiten", true},  // no rules: every title
      {"\"rote wag*\"", "Rote Wag", true},       // the wildcard is dropped in a phrase as well
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(std::string(c.Typed) + " / " + c.Title);
    // Each case is translated afresh, so no rules carry over between cases.
    EXPECT_EQ(TranslateBrowseKeywords(QString::fromUtf8(c.Typed), 100).Titles.Accepts(QString::fromUtf8(c.Title)), c.Kept);
  }
}

}  // namespace
