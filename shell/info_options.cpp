/*
 * Reads and writes the options of the settings dialog in the settings file. Each value read falls
 * back to the current one when it is missing or invalid. The seller exclusion list is written as
 * comma text, shortened until it fits the value limit, and protected against having its quotes
 * stripped.
 */
#include "shell/info_options.h"

#include "shell/comma_text.h"

namespace {

const QString kOptions = QString::fromLatin1(kOptionsSection);

// A choice of two entries; a stored number outside them keeps the current choice.
int ReadChoice(const TkivIniFile& ini, const char* key, int current) {
  // A stored 2 or -1 keeps the current choice; only 0 and 1 are taken.
  const int stored = ini.ReadInteger(kOptions, QString::fromLatin1(key), current);
  return stored == 0 || stored == 1 ? stored : current;
}

}  // namespace

QString SearchApiText(TSearchApi api) {
  return api == TSearchApi::Browse ? QStringLiteral("Browse") : QStringLiteral("Finding");
}

TSearchApi SearchApiFromText(const QString& text) {
  // Any text but Finding, including an empty or misspelt one, gives Browse.
  return text == QLatin1String("Finding") ? TSearchApi::Finding : TSearchApi::Browse;
}

TSearchApi ReadSearchApi(const TkivIniFile& ini) {
  return SearchApiFromText(
      ini.ReadString(QString::fromLatin1(kSearchApiSection), QString::fromLatin1(kSearchApiKey), QStringLiteral("Browse")));
}

TInfoOptions ReadOptions(const TkivIniFile& ini, const TInfoOptions& current) {
  TInfoOptions options;
  options.AutoCheckUpdates = ini.ReadBool(kOptions, QStringLiteral("ChkAutoCheckUpdates"), current.AutoCheckUpdates);
  options.TouchMode = ReadChoice(ini, "RadTouchMode", current.TouchMode);
  options.RibbonMode = ReadChoice(ini, "RadRibbonMode", current.RibbonMode);
  options.ExcludeSellers = SplitCommaText(ini.ReadString(kOptions, QStringLiteral("EdtExcludeSellers"), QString()));
  // Read only when the key is there, because ReadSearchApi would otherwise answer Browse instead
  // of keeping the current choice.
  options.SearchApi = ini.ValueExists(QString::fromLatin1(kSearchApiSection), QString::fromLatin1(kSearchApiKey))
                          ? ReadSearchApi(ini)
                          : current.SearchApi;
  return options;
}

void WriteOptions(TkivIniFile& ini, const TInfoOptions& options) {
  ini.WriteBool(kOptions, QStringLiteral("ChkAutoCheckUpdates"), options.AutoCheckUpdates);
  ini.WriteInteger(kOptions, QStringLiteral("RadTouchMode"), options.TouchMode);
  ini.WriteInteger(kOptions, QStringLiteral("RadRibbonMode"), options.RibbonMode);
  ini.WriteString(kOptions, QStringLiteral("EdtExcludeSellers"),
                  ProtectedFromUnquoting(CommaText(StorableExcludeSellers(options.ExcludeSellers))));
  ini.WriteString(QString::fromLatin1(kSearchApiSection), QString::fromLatin1(kSearchApiKey),
                  SearchApiText(options.SearchApi));
}

QStringList StorableExcludeSellers(const QStringList& sellers) {
  // Measures the text exactly as it will be stored, in UTF-8 bytes.
  auto fits = [](const QStringList& names) {
    return static_cast<size_t>(ProtectedFromUnquoting(CommaText(names)).toUtf8().size()) <= platform::TIniFile::MaxValueLength;
  };
  if (fits(sellers)) return sellers;
  // The longest fitting start: the stored text grows with every name, so halving finds it.
  qsizetype low = 0, high = sellers.size();
  // Bisection keeps low as a length that fits and high as one that does not: with 10 names of
  // which 7 fit, it tries 5, 7 and 8 and returns 7.
  while (high - low > 1) {
    const qsizetype middle = (low + high) / 2;
    (fits(sellers.mid(0, middle)) ? low : high) = middle;
  }
  return sellers.mid(0, low);
}

QString ProtectedFromUnquoting(const QString& value) {
  // A value whose first and last characters are the same quotation mark gets one more pair of
  // double quotes, for example "a b" becomes ""a b"".
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return '"' + value + '"';
  return value;
}
