#pragma once

#include <QString>
#include <QStringList>

// Typo search: plausible misspellings of a keyword text on a German keyboard
// (a letter left out, two letters swapped, a letter doubled, a neighbouring
// key hit, a key repeated instead of the next, a letter spelled by sound).

// The distinct, non-empty variants of Text in the order they are produced.
// Text is lower-cased (A to Z only) and trimmed first; the unchanged text is
// not added on purpose, it only appears where two equal letters make a
// variant coincide with it.
QStringList BuildTypoVariantList(const QString& text);

// Joins Variants into eBay's OR-syntax "(v1, v2, ...)" of at most 348
// characters: a variant that does not fit is skipped and later, shorter ones
// may still fit. Blanks inside a variant become plus signs, tildes blanks.
QString JoinTypoVariants(const QStringList& variants);

// The keywords sent instead of Text when the typo search is on, as far as one expression holds
// them.
QString BuildTypoVariants(const QString& text);

// The longest keyword expression of each service: Finding's keywords (eBay takes 350, the joined
// text stays below 348 as BuildTypoVariants does) and Browse's q.
inline constexpr qsizetype kFindingKeywordsLength = 348;
inline constexpr qsizetype kBrowseKeywordsLength = 100;

// Every variant of the list, in list order, packed into as few OR-expressions "(v1, v2, ...)" as
// the order allows: an expression takes the next variants while its whole text, parentheses
// included, stays within maxLength, then the next expression begins. Each variant lands in
// exactly one expression and is never cut; blanks inside a variant become `blankAs` (plus signs
// for Finding's keywords, as in JoinTypoVariants; Browse's q keeps blanks) and tildes blanks. A
// variant that does not fit even alone into "(...)" of maxLength cannot be sent and is left out.
// No variants give no expression.
QStringList SplitTypoExpressions(const QStringList& variants, qsizetype maxLength, QChar blankAs = u'+');

// The expressions that search every typo variant of Text.
QStringList BuildTypoExpressions(const QString& text, qsizetype maxLength, QChar blankAs = u'+');
