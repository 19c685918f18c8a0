// The user's eBay keys: the application key (App ID, Client ID) in the settings file, section
// eBaySession, key AppID (it is no secret), and the certificate key (Cert ID, Client Secret) in the
// desktop's secret store. When no secret store answers, the certificate key is kept in the
// settings file (key CertID), whose folder and file are then made readable for their owner alone.
#pragma once

#include <QString>

#include "shell/kiv_ini_files.h"

inline constexpr const char* kCertIdSecretKey = "eBay Cert ID";

struct TEbayKeys {
  QString AppId;
  QString CertId;
  bool operator==(const TEbayKeys&) const = default;
};

enum class TCertIdPlace { SecretStore, SettingsFile };

// The stored keys: the certificate key from the secret store, else from the settings file.
// `storeAvailable`, when given, tells whether a secret store answered.
TEbayKeys ReadEbayKeys(const TkivIniFile& ini, bool* storeAvailable = nullptr);
// The certificate key alone, as ReadEbayKeys finds it.
QString ReadCertId(const TkivIniFile& ini, bool* storeAvailable = nullptr);

// Stores both keys (an empty key is removed). `iniFileName` is the file behind `ini`, whose
// permissions are narrowed when the certificate key has to go there.
TCertIdPlace WriteEbayKeys(TkivIniFile& ini, const QString& iniFileName, const TEbayKeys& keys);

// The line the settings dialog shows when the certificate key is kept in the settings file.
QString SettingsFileFallbackText();
