/*
 * Tests the lookup tables behind typo variants: each key's left and right neighbour on a German
 * keyboard row, and a sound-alike substitute for some letters. All three lookups return an empty
 * string for characters without an entry.
 */
#include "search/typo_keys.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// The rows of the German keyboard: each key's neighbours are the keys
// beside it on its row, and the row ends have none.
TEST(KeyNeighbours, FollowTheGermanKeyboardRows)
{
    // The rows hold lower-case keys only. The first key of each row has no left neighbour and the
    // last has no right one.
    const QString rows[] = {
        QStringLiteral("1234567890"),
        QStringLiteral("qwertzuiopü"),
        QStringLiteral("asdfghjklöä"),
        QStringLiteral("yxcvbnm"),
    };
    for (const QString& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(QString(row[i]).toStdString());
            // An empty QString is expected where the row has no neighbour.
            const QString right = i + 1 < row.size() ? QString(row[i + 1]) : QString();
            const QString left = i > 0 ? QString(row[i - 1]) : QString();
            EXPECT_EQ(RightKeyNeighbour(row[i]), right);
            EXPECT_EQ(LeftKeyNeighbour(row[i]), left);
        }
    }
}

TEST(SoundAlike, SubstitutesLettersThatSoundAlike)
{
    // Some keys map to two letters (i to ie, k to ck); an empty expectation means the key has no
    // entry.
    const struct
    {
        char16_t key;
        const char16_t* sound;
    } cases[] = {
        {u'b', u"p"}, {u'c', u"k"}, {u'd', u"t"}, {u'f', u"v"}, {u'g', u"k"},  {u'i', u"ie"},
        {u'j', u"i"}, {u'k', u"ck"}, {u'p', u"b"}, {u't', u"d"}, {u'v', u"f"}, {u'y', u"i"},
        {u'a', u""},  {u'e', u""},  {u'ä', u""},  {u'1', u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(QChar(c.key)).toStdString());
        EXPECT_EQ(SoundAlike(QChar(c.key)), QString::fromUtf16(c.sound));
    }
}

TEST(TypoKeys, OtherCharactersHaveNoEntry)
{
    // Upper-case letters, ß, the blank, punctuation and accented letters have no entry in any of
    // the three tables.
    for (const QChar key : QStringLiteral("AZÄÖÜß -.~é")) {
        SCOPED_TRACE(QString(key).toStdString());
        EXPECT_TRUE(RightKeyNeighbour(key).isEmpty());
        EXPECT_TRUE(LeftKeyNeighbour(key).isEmpty());
        EXPECT_TRUE(SoundAlike(key).isEmpty());
    }
}

} // namespace
