#include "search/typo_keys.h"

#include <string_view>

namespace {

// Rows of the German layout: 1 2 3 4 5 6 7 8 9 0 / q w e r t z u i o p ü /
// a s d f g h j k l ö ä / y x c v b n m. An empty entry means "no key".
struct TypoKey
{
    char16_t key;
    std::u16string_view right;
    std::u16string_view left;
    std::u16string_view sound;
};

constexpr TypoKey kTypoKeys[] = {
    {u'0', u"", u"9", u""},
    {u'1', u"2", u"", u""},
    {u'2', u"3", u"1", u""},
    {u'3', u"4", u"2", u""},
    {u'4', u"5", u"3", u""},
    {u'5', u"6", u"4", u""},
    {u'6', u"7", u"5", u""},
    {u'7', u"8", u"6", u""},
    {u'8', u"9", u"7", u""},
    {u'9', u"0", u"8", u""},
    {u'a', u"s", u"", u""},
    {u'b', u"n", u"v", u"p"},
    {u'c', u"v", u"x", u"k"},
    {u'd', u"f", u"s", u"t"},
    {u'e', u"r", u"w", u""},
    {u'f', u"g", u"d", u"v"},
    {u'g', u"h", u"f", u"k"},
    {u'h', u"j", u"g", u""},
    {u'i', u"o", u"u", u"ie"},
    {u'j', u"k", u"h", u"i"},
    {u'k', u"l", u"j", u"ck"},
    {u'l', u"ö", u"k", u""},
    {u'm', u"", u"n", u""},
    {u'n', u"m", u"b", u""},
    {u'o', u"p", u"i", u""},
    {u'p', u"ü", u"o", u"b"},
    {u'q', u"w", u"", u""},
    {u'r', u"t", u"e", u""},
    {u's', u"d", u"a", u""},
    {u't', u"z", u"r", u"d"},
    {u'u', u"i", u"z", u""},
    {u'v', u"b", u"c", u"f"},
    {u'w', u"e", u"q", u""},
    {u'x', u"c", u"y", u""},
    {u'y', u"x", u"", u"i"},
    {u'z', u"u", u"t", u""},
    {u'ä', u"", u"ö", u""},
    {u'ö', u"ä", u"l", u""},
    {u'ü', u"", u"p", u""},
};

const TypoKey* FindTypoKey(QChar key)
{
    for (const TypoKey& entry : kTypoKeys) {
        if (entry.key == key.unicode())
            return &entry;
    }
    return nullptr;
}

// The entries are static, so the strings can refer to them without a copy.
QString ToQString(std::u16string_view text)
{
    if (text.empty())
        return {};
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

} // namespace

QString RightKeyNeighbour(QChar key)
{
    const TypoKey* entry = FindTypoKey(key);
    return entry ? ToQString(entry->right) : QString();
}

QString LeftKeyNeighbour(QChar key)
{
    const TypoKey* entry = FindTypoKey(key);
    return entry ? ToQString(entry->left) : QString();
}

QString SoundAlike(QChar key)
{
    const TypoKey* entry = FindTypoKey(key);
    return entry ? ToQString(entry->sound) : QString();
}
