#include "shell/date_time_pattern.h"

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

void AppendNumber(QString& text, int value, int digits) {
  char16_t buffer[12];
  int length = 0;
  do {
    buffer[length++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (length < digits) buffer[length++] = u'0';
  while (length > 0) text += QChar(buffer[--length]);
}

}  // namespace

TDateTimePattern::TDateTimePattern(const QString& format, const QLocale& locale) : FFormat(format), FLocale(locale) {
  FPlain = FLocale.zeroDigit() == QLatin1String("0") && Compile();
  if (!FPlain) FParts.clear();
}

// QLocale's letters of plain numbers: d dd M MM yy yyyy h hh H HH m mm s ss; any other letter, a
// longer run of one (ddd is a day name) or a quotation mark leaves the format to QLocale.
bool TDateTimePattern::Compile() {
  const qsizetype n = FFormat.size();
  for (qsizetype i = 0; i < n;) {
    const char16_t c = FFormat[i].unicode();
    qsizetype run = 1;
    while (i + run < n && FFormat[i + run].unicode() == c) ++run;
    if (c == u'\'') return false;
    if (!IsAsciiLetter(c)) {
      for (qsizetype k = 0; k < run; ++k) FParts.push_back({TField::Literal, c, 0});
      i += run;
      continue;
    }
    TField field;
    switch (c) {
      case u'd': field = TField::Day; break;
      case u'M': field = TField::Month; break;
      case u'y': field = run == 2 ? TField::Year2 : TField::Year; break;
      case u'h':
      case u'H': field = TField::Hour; break;
      case u'm': field = TField::Minute; break;
      case u's': field = TField::Second; break;
      default: return false;
    }
    if (c == u'y' ? run != 2 && run != 4 : run > 2) return false;
    FParts.push_back({field, c, static_cast<int>(run)});
    i += run;
  }
  return true;
}

// `values` by TField; false when a part does not belong to the kind of value (a time in a date
// format), which QLocale then writes as it sees fit.
bool TDateTimePattern::AppendParts(QString& text, const int values[], bool date) const {
  const qsizetype start = text.size();
  for (const TPart& part : FParts) {
    if (part.Field == TField::Literal) {
      text += QChar(part.Character);
      continue;
    }
    const bool datePart = part.Field == TField::Day || part.Field == TField::Month || part.Field == TField::Year ||
                          part.Field == TField::Year2;
    if (datePart != date) {
      text.truncate(start);
      return false;
    }
    const int value = values[static_cast<int>(part.Field)];
    AppendNumber(text, part.Field == TField::Year2 ? value % 100 : value, part.Field == TField::Year2 ? 2 : part.Digits);
  }
  return true;
}

void TDateTimePattern::AppendDate(QString& text, QDate date) const {
  // Four-digit years only: QLocale writes the others in its own way.
  if (FPlain && date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
    const int values[] = {0, date.day(), date.month(), date.year(), date.year(), 0, 0, 0};
    if (AppendParts(text, values, true)) return;
  }
  text += FLocale.toString(date, FFormat);
}

void TDateTimePattern::AppendTime(QString& text, QTime time) const {
  if (FPlain && time.isValid()) {
    const int values[] = {0, 0, 0, 0, 0, time.hour(), time.minute(), time.second()};
    if (AppendParts(text, values, false)) return;
  }
  text += FLocale.toString(time, FFormat);
}
