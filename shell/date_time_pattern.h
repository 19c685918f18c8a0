// A date or time format of QLocale ("dd.MM.yyyy", "HH:mm:ss"), read once and then written for
// many values: formats of plain numbers and separators are written digit by digit, any other
// format (month names, AM/PM, quoted text, a locale with other digits) by QLocale itself. Both
// ways give the same text; the grid writes thousands of cells with it.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <vector>

class TDateTimePattern {
 public:
  TDateTimePattern() = default;
  TDateTimePattern(const QString& format, const QLocale& locale);

  const QString& Format() const { return FFormat; }
  void AppendDate(QString& text, QDate date) const;
  void AppendTime(QString& text, QTime time) const;

 private:
  // One piece of the format: a number of the date or time with its least count of digits, or a
  // separator character.
  enum class TField : char { Literal, Day, Month, Year, Year2, Hour, Minute, Second };
  struct TPart {
    TField Field;
    char16_t Character;
    int Digits;
  };

  bool Compile();
  bool AppendParts(QString& text, const int values[], bool date) const;

  QString FFormat;
  QLocale FLocale;
  std::vector<TPart> FParts;
  bool FPlain = false;  // the parts hold the whole format
};
