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

// Trimmed, commas turned into blanks, runs of blanks collapsed to one.
QString WordList(const QString& line) {
  QString words = TrimControls(line);
  words.replace(u',', kBlank);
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
  bool inQuotes = false, inParentheses = false, closedGroup = false;
  for (const QChar c : text) {
    const bool separator = (c == kBlank || c == u',') && !inQuotes && !inParentheses;
    if (separator) {
      PlaceToken(lines, token, closedGroup);
      token.clear();
    } else if (c != u'(' && c != u')') {
      token += c;
    }
    if (c == kQuote) inQuotes = !inQuotes;
    if (c == u'(') inParentheses = true;
    closedGroup = false;
    if (c == u')') {
      closedGroup = inParentheses;
      inParentheses = false;
    }
  }
  PlaceToken(lines, token, closedGroup);
  return lines;
}

bool HasAnyKeywordInput(const TKeywordLines& lines) {
  if (!lines.Include.isEmpty() || !lines.Exclude.isEmpty()) return true;
  for (const QString& line : lines.Spellings)
    if (!line.isEmpty()) return true;
  return false;
}
