// The mask's keyword text, written in eBay's Finding syntax, translated into what the Browse API's
// `q` knows: words separated by blanks (all must occur) and OR groups "(a, b)" (one of them must
// occur), at most 100 characters. What `q` cannot say is applied to the titles of the rows read:
//   "a b"      a quoted phrase is sent as typed (eBay matches its words) and checked on the title
//   -word      an excluded word, -"a b" an excluded phrase, -(a,b) excluded alternatives: rows
//              whose title holds one are left out
//   word*      the wildcard is dropped: the word itself is searched
//   a+b        a plus sign joins words like a blank
// An OR text longer than `q` takes is split into several requests whose rows are merged; AND
// words (and OR groups) beyond the 100 characters are checked on the titles only. Every change of
// meaning is named in the warning before the search.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Word sequences checked on a row's title (case folded, split at everything but letters and digits).
struct TBrowseTitleRules {
  QList<QStringList> Required;  // each word sequence must occur (phrases, AND words beyond q)
  QList<QStringList> Excluded;  // none of these word sequences may occur
  QList<QList<QStringList>> OneOf;  // OR groups beyond q: the words of one alternative must occur
  bool IsEmpty() const { return Required.isEmpty() && Excluded.isEmpty() && OneOf.isEmpty(); }
  bool Accepts(const QString& title) const;
};

struct TBrowseKeywords {
  QStringList Queries;       // `q` of each request, in order; no entry when nothing is left to send
  TBrowseTitleRules Titles;  // applied to the rows of every request
  QStringList Changes;       // German sentences: what Browse cannot take as typed and what is done instead
};

// The translation of `text` (Finding syntax) for requests whose `q` holds at most `maxLength`
// characters.
TBrowseKeywords TranslateBrowseKeywords(const QString& text, qsizetype maxLength);

// The words of `text` as the title rules compare them: case folded, split at everything that is no
// letter or digit.
QStringList TitleWords(const QString& text);
