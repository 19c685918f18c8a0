// TkivIniFile: the only access to the settings file. One key per read or write, straight to the
// file; strings travel as UTF-8; typed values are stored as text (date-times in the user's locale
// form: short date, a blank and the long time, the time left out at midnight).
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "platform/datetime.h"
#include "platform/profile.h"

class TkivIniFile {
 public:
  explicit TkivIniFile(const QString& fileName, const QLocale& locale = QLocale());

  QString ReadString(const QString& section, const QString& ident, const QString& def) const;
  void WriteString(const QString& section, const QString& ident, const QString& value);
  int ReadInteger(const QString& section, const QString& ident, int def) const;
  void WriteInteger(const QString& section, const QString& ident, int value);
  bool ReadBool(const QString& section, const QString& ident, bool def) const;
  void WriteBool(const QString& section, const QString& ident, bool value);
  platform::TDateTime ReadDateTime(const QString& section, const QString& ident, platform::TDateTime def) const;
  void WriteDateTime(const QString& section, const QString& ident, platform::TDateTime value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  QStringList ReadSection(const QString& section) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& ident);

  // The underlying profile file, for code of the kit that reads its own section.
  platform::TIniFile& Profile() { return FIni; }

  // The text form of a date-time in a locale, and back (false for text that does not read).
  static QString DateTimeToText(platform::TDateTime value, const QLocale& locale);
  static bool TextToDateTime(const QString& text, const QLocale& locale, platform::TDateTime& value);

 private:
  platform::TIniFile FIni;
  QLocale FLocale;
};
