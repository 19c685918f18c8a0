/*
 * Writes a list as comma text, quoting only the items that need it, and splits a multi-line field
 * into its lines.
 */
#include "shell/comma_text.h"

namespace {

bool NeedsQuotes(const QString& item) {
  // Tabs and line breaks lie below the blank, so they also force quotes; a"b is written as "a""b".
  for (const QChar c : item)
    if (c.unicode() <= ' ' || c == ',' || c == '"') return true;
  return false;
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

QStringList TextLines(const QString& plainText) {
  if (plainText.isEmpty()) return {};
  QStringList lines = plainText.split('\n');
  // Only the one empty line after a final break is dropped: "a\n\nb\n" gives a, an empty line and
  // b.
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}
