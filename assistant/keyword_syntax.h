// eBay's keyword syntax in five plain lines: words that must occur, words that must not occur
// (each gets a leading minus) and up to three groups of alternative spellings of one term each
// (written in parentheses, separated by commas). Blanks and commas inside double quotes always
// belong to the quoted phrase ("1,5 l").
#pragma once

#include <QString>
#include <array>

struct TKeywordLines {
  QString Include;
  QString Exclude;
  std::array<QString, 3> Spellings;

  bool operator==(const TKeywordLines&) const = default;
};

// The keyword text of the five lines, e.g. "kinder* -defekt (wagen,buggy) (rot,blau)".
QString ComposeKeywords(const TKeywordLines& lines);

// Takes a keyword text apart into the five lines. Parenthesis groups fill the spelling lines in
// order, also when a word touches them ("x(a,b)y" is x, the group and y); a group that finds no
// empty line is dropped. A group with a leading minus goes to the exclude line with its commas.
TKeywordLines SplitKeywords(const QString& keywords);

// The dialog may be confirmed when any line holds any text, blanks included.
bool HasAnyKeywordInput(const TKeywordLines& lines);
