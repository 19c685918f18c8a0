#include "assistant/keyword_syntax.h"

#include "shell/project_globals.h"

namespace {

const QChar kQuote = u'"';
const QChar kBlank = u' ';

// Removes blanks and control characters at both ends.
QString TrimControls(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text.at(begin).unicode() <= ' ') ++begin;
  while (end > begin && text.at(end - 1).unicode() <= ' ') --end;
  return text.mid(begin, end - begin);
}

// Trimmed, commas turned into blanks, runs of blanks collapsed to one. A comma inside double
// quotes is part of the phrase ("1,5 l") and stays.
QString WordList(const QString& line) {
  QString words = TrimControls(line);
  bool inQuotes = false;
  for (QChar& c : words) {
    if (c == u',' && !inQuotes) c = kBlank;
    if (c == kQuote) inQuotes = !inQuotes;
  }
  return ReplaceAllRepeated(words, QStringLiteral("  "), QStringLiteral(" "));
}

// "a b "x y"" -> "a -b -"x y"": a minus before every word but the first; a blank inside quotes
// starts no word.
QString ExcludedWords(const QString& line) {
  const QString words = WordList(line);
  QString result;
  bool inQuotes = false;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QChar c = words.at(i);
    if (i > 0 && words.at(i - 1) == kBlank && !inQuotes) result += u'-';
    result += c;
    if (c == kQuote) inQuotes = !inQuotes;
  }
  return result;
}

// "wagen buggy" -> "wagen,buggy"; blanks inside quotes stay.
QString Alternatives(const QString& line) {
  const QString text = TrimControls(line);
  QString result;
  bool inQuotes = false;
  for (const QChar c : text) {
    result += (c == kBlank && !inQuotes) ? QChar(u',') : c;
    if (c == kQuote) inQuotes = !inQuotes;
  }
  return ReplaceAllRepeated(result, QStringLiteral(",,"), QStringLiteral(","));
}

void AppendWord(QString& line, const QString& word) {
  if (!line.isEmpty()) line += kBlank;
  line += word;
}

// Where one token of a keyword text goes.
void PlaceToken(TKeywordLines& lines, const QString& token, bool closedGroup) {
  if (token.isEmpty()) return;
  const bool excluded = token.startsWith(u'-');
  if (closedGroup && !excluded) {
    for (QString& spelling : lines.Spellings)
      if (spelling.isEmpty()) {
        spelling = token;
        return;
      }
    return;  // every spelling line is taken
  }
  if (excluded)
    AppendWord(lines.Exclude, token.mid(1));
  else
    AppendWord(lines.Include, token);
}

}  // namespace

QString ComposeKeywords(const TKeywordLines& lines) {
  QString result = WordList(lines.Include);
  const QString exclude = ExcludedWords(lines.Exclude);
  if (!exclude.isEmpty()) {
    if (!result.isEmpty()) result += kBlank;
    result += u'-' + exclude;
  }
  for (const QString& line : lines.Spellings) {
    const QString alternatives = Alternatives(line);
    if (alternatives.isEmpty()) continue;
    if (!result.isEmpty()) result += kBlank;
    result += u'(' + alternatives + u')';
  }
  return result;
}

TKeywordLines SplitKeywords(const QString& keywords) {
  const QString text = TrimControls(keywords);
  TKeywordLines lines;
  QString token;
  bool inQuotes = false, inParentheses = false;
  const auto place = [&](bool group) {
    PlaceToken(lines, token, group);
    token.clear();
  };
  for (const QChar c : text) {
    const bool outside = !inQuotes && !inParentheses;
    if ((c == kBlank || c == u',') && outside) {
      place(false);
    } else if (c == u'(') {
      // A group starts a word of its own; a minus right before it excludes the group.
      if (outside && token != QStringLiteral("-")) place(false);
      inParentheses = true;
    } else if (c == u')') {
      // The closed group is one word, whatever follows it: "(a,b)x" is the group and x.
      if (inParentheses && !inQuotes) place(true);
      inParentheses = false;
    } else {
      token += c;
    }
    if (c == kQuote) inQuotes = !inQuotes;
  }
  place(false);
  return lines;
}

bool HasAnyKeywordInput(const TKeywordLines& lines) {
  if (!lines.Include.isEmpty() || !lines.Exclude.isEmpty()) return true;
  for (const QString& line : lines.Spellings)
    if (!line.isEmpty()) return true;
  return false;
}
