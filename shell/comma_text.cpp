#include "shell/comma_text.h"

namespace {

bool IsBlank(QChar c) { return c.unicode() <= ' '; }

bool NeedsQuotes(const QString& item) {
  for (const QChar c : item)
    if (c.unicode() <= ' ' || c == ',' || c == '"') return true;
  return false;
}

// A quoted item starting at text[at] (the opening quotation mark); at moves behind the closing one.
// An item whose closing quotation mark is missing runs to the end of the text.
QString ReadQuoted(const QString& text, qsizetype& at) {
  QString item;
  ++at;
  while (at < text.size()) {
    if (text[at] != '"') {
      item += text[at++];
    } else if (at + 1 < text.size() && text[at + 1] == '"') {
      item += '"';
      at += 2;
    } else {
      ++at;
      break;
    }
  }
  return item;
}

}  // namespace

QString CommaText(const QStringList& items) {
  QStringList parts;
  parts.reserve(items.size());
  for (const QString& item : items) {
    if (!NeedsQuotes(item)) {
      parts << item;
      continue;
    }
    QString doubled = item;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    parts << '"' + doubled + '"';
  }
  return parts.join(',');
}

QStringList SplitCommaText(const QString& text) {
  QStringList items;
  qsizetype at = 0;
  const qsizetype end = text.size();
  while (at < end && IsBlank(text[at])) ++at;
  while (at < end) {
    if (text[at] == '"') {
      items << ReadQuoted(text, at);
    } else {
      const qsizetype start = at;
      while (at < end && text[at].unicode() > ' ' && text[at] != ',') ++at;
      items << text.mid(start, at - start);
    }
    while (at < end && IsBlank(text[at])) ++at;
    if (at < end && text[at] == ',') {
      if (at + 1 == end) items << QString();
      do ++at;
      while (at < end && IsBlank(text[at]));
    }
  }
  return items;
}

QStringList TextLines(const QString& plainText) {
  if (plainText.isEmpty()) return {};
  QStringList lines = plainText.split('\n');
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}
