/*
 * Produces misspelled variants of a keyword text and packs them into eBay's OR syntax.
 * BuildTypoVariantList lowers the case of the text and trims it, then runs four passes in a fixed
 * order. Each pass adds to a VariantList, which drops empty variants and repeats and keeps the
 * order in which variants were first seen. JoinTypoVariants fits what it can into one expression
 * within the Finding length. SplitTypoExpressions spreads every variant over as many expressions
 * as maxLength needs. Both join with ",~" and only at the end turn the user's blanks into the
 * chosen character and the tildes into blanks.
 */
#include "search/typo_variants.h"

#include "search/ascii_case.h"
#include "search/typo_keys.h"

#include <QSet>

namespace {

// eBay accepts 350 characters of keywords; the joined text stays below 348.
constexpr qsizetype kMaxJoinedLength = kFindingKeywordsLength;
// Joins two alternatives while building; the tilde becomes the blank after
// the comma once the user's own blanks have been turned into plus signs.
constexpr QStringView kSeparator = u",~";

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

class VariantList
{
public:
    // The reserve allows eight variants per character, the most the passes can add at one
    // position: three edits, two neighbours, two repeats and one sound variant.
    explicit VariantList(qsizetype expected)
    {
        list_.reserve(expected);
        seen_.reserve(expected);
    }

    void Add(QString variant)
    {
        // An empty variant comes from leaving out the only character of a one-character text. A
        // repeat keeps the position of its first occurrence.
        if (variant.isEmpty() || seen_.contains(variant))
            return;
        seen_.insert(variant);
        list_.append(std::move(variant));
    }

    // The list is moved out, not copied; seen_ keeps its contents.
    QStringList Take() { return std::move(list_); }

private:
    QStringList list_;
    QSet<QString> seen_;
};

QString WithoutChar(QString text, qsizetype i)
{
    return text.remove(i, 1);
}

QString WithSwapped(QString text, qsizetype i)
{
    // The caller makes sure that i + 1 < size; AddEditVariants tests this before the call.
    std::swap(text[i], text[i + 1]);
    return text;
}

QString WithDoubled(QString text, qsizetype i)
{
    // The character is inserted before itself: "ab" at i 0 gives "aab".
    return text.insert(i, text[i]);
}

QString WithReplaced(QString text, qsizetype i, const QString& replacement)
{
    // The replacement may be two characters long (a sound entry such as "ck"), so the text can
    // grow: "kat" at i 0 gives "ckat".
    return text.replace(i, 1, replacement);
}

QString WithReplaced(QString text, qsizetype i, QChar replacement)
{
    text[i] = replacement;
    return text;
}

bool IsBlank(QChar c)
{
    return c == u' ';
}

// Pass 1: left out, swapped with the next, doubled.
void AddEditVariants(const QString& t, VariantList& out)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A blank is never left out or doubled, so two words are never run together or spaced
        // twice; a letter just before a blank can still be swapped with it.
        if (IsBlank(t[i]))
            continue;
        out.Add(WithoutChar(t, i));
        if (i + 1 < t.size())
            out.Add(WithSwapped(t, i));
        out.Add(WithDoubled(t, i));
    }
}

// Pass 2: the key right of it, then the key left of it.
void AddNeighbourVariants(const QString& t, VariantList& out)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (IsBlank(t[i]))
            continue;
        if (const QString right = RightKeyNeighbour(t[i]); !right.isEmpty())
            out.Add(WithReplaced(t, i, right));
        if (const QString left = LeftKeyNeighbour(t[i]); !left.isEmpty())
            out.Add(WithReplaced(t, i, left));
    }
}

// Pass 3: a key repeated instead of the next one, and the other way round.
void AddRepeatVariants(const QString& t, VariantList& out)
{
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (IsBlank(t[i]))
            continue;
        // For "ab" at i 0, the first call gives "aa" (a in place of b) and the second gives "bb".
        out.Add(WithReplaced(t, i + 1, t[i]));
        out.Add(WithReplaced(t, i, t[i + 1]));
    }
}

// Pass 4: spelled by sound.
void AddSoundVariants(const QString& t, VariantList& out)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (IsBlank(t[i]))
            continue;
        if (const QString sound = SoundAlike(t[i]); !sound.isEmpty())
            out.Add(WithReplaced(t, i, sound));
    }
}

// The user's blanks become plus signs, the separators' tildes blanks.
QString ToKeywordSyntax(QString expression, QChar blankAs = u'+')
{
    expression.replace(u' ', blankAs);
    expression.replace(u'~', u' ');
    return expression;
}

} // namespace

QStringList BuildTypoVariantList(const QString& text)
{
    // The case is lowered before the table lookups, because the key tables list only lower-case
    // keys.
    const QString t = TrimBlanksAndControls(AsciiToLower(text));
    VariantList variants(8 * t.size());
    AddEditVariants(t, variants);
    AddNeighbourVariants(t, variants);
    AddRepeatVariants(t, variants);
    AddSoundVariants(t, variants);
    return variants.Take();
}

QString JoinTypoVariants(const QStringList& variants)
{
    QString joined;
    joined.reserve(kMaxJoinedLength);
    joined += u'(';
    bool endsWithSeparator = false;
    for (qsizetype k = 0; k < variants.size(); ++k) {
        const QString& variant = variants[k];
        // A variant that would reach the limit is skipped, not cut, and the loop goes on so that a
        // later, shorter variant may still fit. For example, with 340 characters joined, a variant
        // of 10 gives 350 ≥ 348 and is skipped.
        if (joined.size() + variant.size() >= kMaxJoinedLength)
            continue;
        joined += variant;
        // When the last variants are skipped, the text still ends with the separator added after
        // the one before them, and the chop below removes it: for a, b and a too-long c, "(a,~b,~"
        // becomes "(a,~b".
        endsWithSeparator = k + 1 < variants.size();
        if (endsWithSeparator)
            joined += kSeparator;
    }
    if (endsWithSeparator)
        joined.chop(kSeparator.size());
    joined += u')';
    // For example, "(a,~b c)" becomes "(a, b+c)".
    return ToKeywordSyntax(std::move(joined));
}

QString BuildTypoVariants(const QString& text)
{
    return JoinTypoVariants(BuildTypoVariantList(text));
}

QStringList SplitTypoExpressions(const QStringList& variants, qsizetype maxLength, QChar blankAs)
{
    QStringList expressions;
    QString current;
    // Nothing happens when no expression is open, so an empty list, or one whose variants all fit
    // nowhere, gives no expression.
    auto close = [&] {
        if (current.isEmpty())
            return;
        current += u')';
        expressions.append(ToKeywordSyntax(std::move(current), blankAs));
        current.clear();
    };
    for (const QString& variant : variants) {
        // "(" + variant + ")" alone, or ",~" + variant + ")" after the current text.
        if (!current.isEmpty() && current.size() + kSeparator.size() + variant.size() + 1 <= maxLength) {
            current += kSeparator;
            current += variant;
            continue;
        }
        // This is reached when no expression is open or the variant does not fit into the open
        // one. A variant that needs more than maxLength even alone as "(" + variant + ")" is
        // dropped, and the open expression stays open for later variants; for example, with
        // maxLength 100, a variant of 99 characters needs 101 and is dropped.
        if (variant.size() + 2 > maxLength)
            continue;
        close();
        // The closing parenthesis is added later by close; both size tests above already count it.
        current = u'(' + variant;
    }
    close();
    return expressions;
}

QStringList BuildTypoExpressions(const QString& text, qsizetype maxLength, QChar blankAs)
{
    return SplitTypoExpressions(BuildTypoVariantList(text), maxLength, blankAs);
}
