/*
 * Wraps the profile file so that the rest of the program works with QString: every read and write
 * converts section, key and value to UTF-8 and goes straight to the profile, one key per call.
 * Date-times travel as text. DateTimeToText and TextToDateTime build their patterns from the same
 * DateFormat and TimeFormat, so text written in a locale reads back in that locale.
 */
#include "shell/kiv_ini_files.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// QString::toStdString encodes as UTF-8, which is how every section, key and value reaches the
// profile.
std::string Utf8(const QString& s) { return s.toStdString(); }

// The locale's short date with a four-digit year, as the settings file has always stored it.
QString DateFormat(const QLocale& locale) {
  // Example: a short format "dd.MM.yy" becomes "dd.MM.yyyy". A format that already has "yyyy" is
  // left as it is, so it never grows to "yyyyyy".
  QString format = locale.dateFormat(QLocale::ShortFormat);
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

// The locale's long time without a time-zone part.
QString TimeFormat(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  // Dropping every 't' removes the time-zone field of the long format. The trimming then removes
  // the blank it leaves at either end, e.g. "HH:mm:ss t" becomes "HH:mm:ss".
  format.remove(QLatin1Char('t'));
  return format.trimmed();
}

}  // namespace

TkivIniFile::TkivIniFile(const QString& fileName, const QLocale& locale) : FIni(Utf8(fileName)), FLocale(locale) {}

QString TkivIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
  return QString::fromStdString(FIni.ReadString(Utf8(section), Utf8(ident), Utf8(def)));
}

void TkivIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  FIni.WriteString(Utf8(section), Utf8(ident), Utf8(value));
}

int TkivIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
  return FIni.ReadInteger(Utf8(section), Utf8(ident), def);
}

void TkivIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  FIni.WriteInteger(Utf8(section), Utf8(ident), value);
}

bool TkivIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
  return FIni.ReadBool(Utf8(section), Utf8(ident), def);
}

void TkivIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  FIni.WriteBool(Utf8(section), Utf8(ident), value);
}

platform::TDateTime TkivIniFile::ReadDateTime(const QString& section, const QString& ident,
                                              platform::TDateTime def) const {
  // Reading as text with an empty default means an absent key and an empty value both end up as
  // the empty text.
  const QString text = ReadString(section, ident, QString());
  platform::TDateTime value = def;
  // An empty or unreadable text yields def, so a damaged entry never produces a half-read date.
  return !text.isEmpty() && TextToDateTime(text, FLocale, value) ? value : def;
}

void TkivIniFile::WriteDateTime(const QString& section, const QString& ident, platform::TDateTime value) {
  WriteString(section, ident, DateTimeToText(value, FLocale));
}

bool TkivIniFile::SectionExists(const QString& section) const { return FIni.SectionExists(Utf8(section)); }

bool TkivIniFile::ValueExists(const QString& section, const QString& ident) const {
  return FIni.ValueExists(Utf8(section), Utf8(ident));
}

QStringList TkivIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  for (const std::string& key : FIni.ReadSection(Utf8(section))) keys << QString::fromStdString(key);
  return keys;
}

void TkivIniFile::EraseSection(const QString& section) { FIni.EraseSection(Utf8(section)); }

void TkivIniFile::DeleteKey(const QString& section, const QString& ident) { FIni.DeleteKey(Utf8(section), Utf8(ident)); }

QString TkivIniFile::DateTimeToText(platform::TDateTime value, const QLocale& locale) {
  // The date and time fields are taken one by one, so milliseconds of the stored value are lost.
  const platform::DateTimeParts p = platform::DecodeDateTime(value);
  const QDate date(p.Year, p.Month, p.Day);
  const QTime time(p.Hour, p.Minute, p.Second);
  QString text = locale.toString(date, DateFormat(locale));
  // A value exactly at midnight is written as the date alone. TextToDateTime reads that form back
  // as midnight.
  if (time != QTime(0, 0)) text += QLatin1Char(' ') + locale.toString(time, TimeFormat(locale));
  return text;
}

bool TkivIniFile::TextToDateTime(const QString& text, const QLocale& locale, platform::TDateTime& value) {
  const QString trimmed = text.trimmed();
  // The full "date blank time" pattern is tried first. If it fails, the text is read as a bare
  // date at midnight, which is the form DateTimeToText writes for midnight values.
  QDateTime dt = locale.toDateTime(trimmed, DateFormat(locale) + QLatin1Char(' ') + TimeFormat(locale));
  if (!dt.isValid()) dt = QDateTime(locale.toDate(trimmed, DateFormat(locale)), QTime(0, 0));
  if (!dt.isValid()) return false;
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The last field is milliseconds and is always zero. The encode step can still refuse fields it
  // cannot represent, and then the result is false.
  return platform::TryEncodeDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), 0}, value);
}
