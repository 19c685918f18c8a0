// The four options of the settings dialog and the search service choice, as plain values, and how
// they travel to and from the settings file. Section "Options": ChkAutoCheckUpdates,
// RadTouchMode, RadRibbonMode and EdtExcludeSellers (the comma text of the list); the search
// service is the key SearchApi of section eBaySession ("Finding" or "Browse").
#pragma once

#include <QString>
#include <QStringList>

#include "shell/kiv_ini_files.h"

inline constexpr const char* kOptionsSection = "Options";
inline constexpr const char* kSearchApiSection = "eBaySession";
inline constexpr const char* kSearchApiKey = "SearchApi";

enum class TSearchApi { Finding, Browse };

// "Finding" or "Browse".
QString SearchApiText(TSearchApi api);
// Browse for every text but "Finding": eBay switched the Finding API off in 2025.
TSearchApi SearchApiFromText(const QString& text);
// The stored choice of search service (Browse when none is stored).
TSearchApi ReadSearchApi(const TkivIniFile& ini);

struct TInfoOptions {
  bool AutoCheckUpdates = true;      // "Wöchentlich auf Updates prüfen"
  int TouchMode = 0;                 // 0 desktop, 1 touch
  int RibbonMode = 0;                // 0 standard, 1 tablet
  QStringList ExcludeSellers;        // global seller exclusion list, one name per line
  TSearchApi SearchApi = TSearchApi::Browse;

  bool operator==(const TInfoOptions&) const = default;
};

// The stored options; a key that is missing or unreadable keeps the value of `current`, apart from
// the exclusion list, which is empty then.
TInfoOptions ReadOptions(const TkivIniFile& ini, const TInfoOptions& current);
void WriteOptions(TkivIniFile& ini, const TInfoOptions& options);

// The leading names of the exclusion list whose stored text the settings file reads back whole
// (at most platform::TIniFile::MaxValueLength bytes): a list that is too long is cut after its
// last whole name, never inside one.
QStringList StorableExcludeSellers(const QStringList& sellers);

// The settings file drops one pair of quotation marks enclosing a whole value when it reads it;
// a value that begins and ends with the same quotation mark is therefore written inside one more
// pair, so that it reads back as written.
QString ProtectedFromUnquoting(const QString& value);
