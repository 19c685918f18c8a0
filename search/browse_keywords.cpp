#include "search/browse_keywords.h"

#include <algorithm>
#include <numeric>

#include <QRegularExpression>

#include "search/typo_variants.h"

namespace {

bool IsBlank(QChar c) { return c.isSpace() || c == u'+'; }

// The keyword text taken apart.
struct TParsed {
  QStringList AndItems;          // words and quoted phrases for q, in typed order
  QList<QStringList> Groups;     // OR groups: their alternatives
  QList<QStringList> Phrases;    // words of each quoted phrase
  QList<QStringList> Excluded;   // words of each excluded word, phrase or alternative
  QStringList ExcludedTyped;     // the exclusions as typed
  QStringList Wildcards;         // words typed with "*"
};

// A word or alternative for q: no "*", plus signs and runs of blanks become one blank.
QString Cleaned(const QString& typed) {
  QString text = typed;
  text.remove(u'*');
  text.remove(u')');
  text.replace(u'+', u' ');
  return text.simplified();
}

qsizetype EndOfQuote(const QString& text, qsizetype open) {
  const qsizetype close = text.indexOf(u'"', open + 1);
  return close < 0 ? text.size() : close;
}

// The alternatives of a group's inside, split at commas outside quotes.
QStringList Alternatives(const QString& inside) {
  QStringList parts;
  QString current;
  bool quoted = false;
  for (QChar c : inside) {
    if (c == u'"') quoted = !quoted;
    if (c == u',' && !quoted) {
      parts << current;
      current.clear();
    } else {
      current += c;
    }
  }
  parts << current;
  QStringList alternatives;
  for (const QString& part : parts)
    if (!TitleWords(part).isEmpty()) alternatives << Cleaned(part);
  return alternatives;
}

void NoteWildcards(const QString& typed, TParsed& parsed) {
  for (const QString& word : typed.split(QRegularExpression(QStringLiteral("[\\s,()\"]+")), Qt::SkipEmptyParts))
    if (word.contains(u'*') && !parsed.Wildcards.contains(word)) parsed.Wildcards << word;
}

TParsed Parse(const QString& text) {
  TParsed parsed;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    const bool excluded = text[i] == u'-' && i + 1 < n && !IsBlank(text[i + 1]);
    const qsizetype start = i;
    if (excluded) ++i;
    if (text[i] == u'"') {
      const qsizetype close = EndOfQuote(text, i);
      const QString typedPhrase = text.mid(i + 1, close - i - 1);
      NoteWildcards(typedPhrase, parsed);
      const QString phrase = QString(typedPhrase).remove(u'*');
      const QStringList words = TitleWords(phrase);
      if (!words.isEmpty()) {
        if (excluded) {
          parsed.Excluded << words;
          parsed.ExcludedTyped << text.mid(start, std::min(close + 1, n) - start);
        } else {
          parsed.AndItems << QStringLiteral("\"%1\"").arg(phrase.simplified());
          parsed.Phrases << words;
        }
      }
      i = close + 1;
    } else if (text[i] == u'(') {
      qsizetype close = text.indexOf(u')', i + 1);
      if (close < 0) close = n;
      const QString inside = text.mid(i + 1, close - i - 1);
      NoteWildcards(inside, parsed);
      const QStringList alternatives = Alternatives(inside);
      if (!alternatives.isEmpty()) {
        if (excluded) {
          for (const QString& alternative : alternatives) parsed.Excluded << TitleWords(alternative);
          parsed.ExcludedTyped << text.mid(start, std::min(close + 1, n) - start);
        } else {
          parsed.Groups << alternatives;
        }
      }
      i = close + 1;
    } else {
      // A word ends at a blank, a group or a quote that touches it ("x(a,b)y" is x, the group, y).
      qsizetype end = i;
      while (end < n && !IsBlank(text[end]) && text[end] != u'(' && text[end] != u'"') ++end;
      const QString typed = text.mid(i, end - i);
      NoteWildcards(typed, parsed);
      const QString word = Cleaned(typed);
      if (!TitleWords(word).isEmpty()) {
        if (excluded) {
          parsed.Excluded << TitleWords(word);
          parsed.ExcludedTyped << text.mid(start, end - start);
        } else {
          parsed.AndItems << word;
        }
      }
      i = end;
    }
  }
  return parsed;
}

QString GroupText(const QStringList& alternatives) { return u'(' + alternatives.join(QStringLiteral(", ")) + u')'; }

// Room a group needs at the least: its longest alternative in parentheses.
qsizetype LeastRoom(const QStringList& alternatives) {
  qsizetype longest = 0;
  for (const QString& a : alternatives) longest = std::max(longest, a.size());
  return longest + 2;
}

QString Quoted(const QStringList& items) {
  QStringList quoted;
  for (const QString& item : items)
    quoted << (item.startsWith(u'"') || item.startsWith(u'(') ? item : QStringLiteral("„%1“").arg(item));
  return quoted.join(QStringLiteral(", "));
}

// The expressions of every group within the room left: each group gets at least its least room,
// the rest is shared out, smaller groups first, and a group longer than its share is split.
QList<QStringList> SplitGroups(const QList<QStringList>& groups, qsizetype room) {
  QList<qsizetype> budget(groups.size());
  qsizetype surplus = room;
  for (qsizetype g = 0; g < groups.size(); ++g) surplus -= budget[g] = LeastRoom(groups[g]);
  QList<qsizetype> order(groups.size());
  std::iota(order.begin(), order.end(), 0);
  auto wants = [&](qsizetype g) { return GroupText(groups[g]).size() - budget[g]; };
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return wants(a) < wants(b); });
  for (qsizetype k = 0; k < order.size(); ++k) {
    const qsizetype g = order[k];
    const qsizetype extra = std::min(wants(g), std::max<qsizetype>(0, surplus) / (order.size() - k));
    budget[g] += extra;
    surplus -= extra;
  }
  QList<QStringList> chunks;
  for (qsizetype g = 0; g < groups.size(); ++g) {
    const QString whole = GroupText(groups[g]);
    chunks << (whole.size() <= budget[g] ? QStringList{whole} : SplitTypoExpressions(groups[g], budget[g], u' '));
  }
  return chunks;
}

// Every combination of one expression per group, after the AND text.
QStringList Combine(const QString& andText, const QList<QStringList>& chunks) {
  QStringList queries{andText};
  for (const QStringList& group : chunks) {
    QStringList next;
    for (const QString& query : queries)
      for (const QString& expression : group) next << (query.isEmpty() ? expression : query + u' ' + expression);
    queries = next;
  }
  return queries;
}

}  // namespace

QStringList TitleWords(const QString& text) {
  QStringList words;
  QString word;
  for (QChar c : text.toCaseFolded()) {
    if (c.isLetterOrNumber()) {
      word += c;
    } else if (!word.isEmpty()) {
      words << word;
      word.clear();
    }
  }
  if (!word.isEmpty()) words << word;
  return words;
}

bool TBrowseTitleRules::Accepts(const QString& title) const {
  if (IsEmpty()) return true;
  const QStringList words = TitleWords(title);
  auto holds = [&](const QStringList& sequence) {
    for (qsizetype i = 0; i + sequence.size() <= words.size(); ++i)
      if (std::equal(sequence.begin(), sequence.end(), words.begin() + i)) return true;
    return false;
  };
  // An alternative of a group holds when each of its words does, in any order.
  auto holdsOne = [&](const QList<QStringList>& alternatives) {
    return std::any_of(alternatives.begin(), alternatives.end(), [&](const QStringList& alternative) {
      return std::all_of(alternative.begin(), alternative.end(), [&](const QString& w) { return words.contains(w); });
    });
  };
  return std::all_of(Required.begin(), Required.end(), holds) && std::none_of(Excluded.begin(), Excluded.end(), holds) &&
         std::all_of(OneOf.begin(), OneOf.end(), holdsOne);
}

TBrowseKeywords TranslateBrowseKeywords(const QString& text, qsizetype maxLength) {
  TParsed parsed = Parse(text);
  TBrowseKeywords result;
  result.Titles.Required = parsed.Phrases;
  result.Titles.Excluded = parsed.Excluded;

  // Groups while their least room fits (a blank between two); the rest is checked on the titles.
  QList<QStringList> groups;
  QList<QStringList> groupsBeyond;
  qsizetype groupRoom = 0;
  for (const QStringList& group : parsed.Groups) {
    if (groupsBeyond.isEmpty() && groupRoom + LeastRoom(group) <= maxLength) {
      groups << group;
      groupRoom += LeastRoom(group) + 1;
    } else {
      groupsBeyond << group;
      QList<QStringList> alternatives;
      for (const QString& alternative : group) alternatives << TitleWords(alternative);
      result.Titles.OneOf << alternatives;
    }
  }
  // AND items while they leave the groups their whole text when that fits into one q (else each
  // group its least room, as it is split anyway); the rest is checked on the titles.
  qsizetype wholeRoom = 0;
  for (const QStringList& group : groups) wholeRoom += GroupText(group).size() + 1;
  if (wholeRoom - 1 <= maxLength) groupRoom = wholeRoom;
  QStringList kept;
  QStringList overflow;
  qsizetype length = 0;
  for (const QString& item : parsed.AndItems) {
    const qsizetype grown = length + (kept.isEmpty() ? 0 : 1) + item.size();
    if (overflow.isEmpty() && grown + groupRoom <= maxLength) {
      kept << item;
      length = grown;
    } else {
      overflow << item;
      if (!item.startsWith(u'"')) result.Titles.Required << TitleWords(item);
    }
  }
  const QString andText = kept.join(u' ');
  const qsizetype room = maxLength - andText.size() - (andText.isEmpty() ? 0 : 1) - std::max<qsizetype>(0, groups.size() - 1);
  if (!andText.isEmpty() || !groups.isEmpty()) result.Queries = Combine(andText, SplitGroups(groups, room));
  if (result.Queries.size() == 1 && result.Queries.front().isEmpty()) result.Queries.clear();

  if (!parsed.ExcludedTyped.isEmpty())
    result.Changes << QStringLiteral("Ausschlüsse (%1) kann die Browse API nicht suchen: Artikel, deren Titel sie "
                                     "enthalten, werden aus dem Ergebnis entfernt.")
                          .arg(parsed.ExcludedTyped.join(QStringLiteral(" ")));
  if (!parsed.Wildcards.isEmpty())
    result.Changes << QStringLiteral("Platzhalter (*) kennt die Browse API nicht: %1 %2 ohne * verwendet.")
                          .arg(parsed.Wildcards.join(QStringLiteral(", ")),
                               parsed.Wildcards.size() == 1 ? QStringLiteral("wird") : QStringLiteral("werden"));
  QStringList beyond = overflow;
  for (const QStringList& group : groupsBeyond) beyond << GroupText(group);
  if (!beyond.isEmpty())
    result.Changes << QStringLiteral("Die Browse API nimmt höchstens %1 Zeichen Suchbegriffe an: %2 %3 nur in den "
                                     "Artikeltiteln geprüft.")
                          .arg(maxLength)
                          .arg(Quoted(beyond), beyond.size() == 1 ? QStringLiteral("wird") : QStringLiteral("werden"));
  return result;
}
