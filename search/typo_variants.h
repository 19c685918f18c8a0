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

// The keywords sent instead of Text when the typo search is on.
QString BuildTypoVariants(const QString& text);
