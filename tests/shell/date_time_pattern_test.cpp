// The pattern writer against QLocale's own formatting of the same formats: equal text for the
// formats of plain numbers it writes itself and for those it hands to QLocale.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTime>
#include <string>

#include "shell/date_time_pattern.h"

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(DateTimePattern, DatesAsQLocaleWritesThem) {
  const QString formats[] = {"dd.MM.yyyy", "d.M.yy", "yyyy-MM-dd", "dd.MM.yy", "ddd, d. MMMM yyyy", "'Tag' dd", "d/M/y",
                             "dd.MM.yyyy HH:mm"};
  const QDate dates[] = {QDate(2026, 12, 13), QDate(2024, 2, 29), QDate(2005, 1, 5), QDate(999, 7, 1), QDate()};
  for (const QString& format : formats) {
    const TDateTimePattern pattern(format, kGerman);
    for (const QDate& date : dates) {
      QString text = QStringLiteral("<");
      pattern.AppendDate(text, date);
      EXPECT_EQ(text.toStdString(), "<" + kGerman.toString(date, format).toStdString())
          << format.toStdString() << " " << date.toString(Qt::ISODate).toStdString();
    }
  }
}

TEST(DateTimePattern, TimesAsQLocaleWritesThem) {
  const QString formats[] = {"HH:mm:ss", "H:m:s", "hh:mm", "h:mm AP", "HH:mm:ss.zzz", "HH 'Uhr' mm", "dd HH"};
  const QTime times[] = {QTime(14, 5, 0), QTime(0, 0, 9), QTime(9, 30, 59, 123), QTime(23, 59, 59), QTime()};
  for (const QString& format : formats) {
    const TDateTimePattern pattern(format, kGerman);
    for (const QTime& time : times) {
      QString text;
      pattern.AppendTime(text, time);
      EXPECT_EQ(text.toStdString(), kGerman.toString(time, format).toStdString())
          << format.toStdString() << " " << time.toString().toStdString();
    }
  }
}

// A locale with digits of its own: QLocale writes them.
TEST(DateTimePattern, LocaleDigitsStay) {
  const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
  const TDateTimePattern pattern(QStringLiteral("dd.MM.yyyy"), arabic);
  QString text;
  pattern.AppendDate(text, QDate(2026, 12, 13));
  EXPECT_EQ(text.toStdString(), arabic.toString(QDate(2026, 12, 13), QStringLiteral("dd.MM.yyyy")).toStdString());
}

}  // namespace
