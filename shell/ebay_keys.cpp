/*
 * Reads and writes the eBay keys, with the App ID in the settings file and the Cert ID in the
 * secret store where one answers, otherwise in the settings file. Both reading and writing ask the
 * store first and fall back to the file only as described below.
 */
#include "shell/ebay_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/secret_store.h"

namespace {

const QString kSection = QStringLiteral("eBaySession");
const QString kAppIdKey = QStringLiteral("AppID");
const QString kCertIdKey = QStringLiteral("CertID");

// The settings folder and file for their owner alone: the file holds a secret now.
void RestrictToOwner(const QString& iniFileName) {
  const QFileInfo file(iniFileName);
  // The folder gets read, write and enter rights for the owner only, and the file gets read and
  // write rights for the owner only.
  QFile::setPermissions(file.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile::setPermissions(iniFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString ReadCertId(const TkivIniFile& ini, bool* storeAvailable) {
  QString secret;
  const TSecretStore::TResult read = SecretStore().Read(QString::fromLatin1(kCertIdSecretKey), secret);
  // Only Unavailable counts as no store; any other answer, even a failed read, means a store
  // answered.
  if (storeAvailable) *storeAvailable = read != TSecretStore::TResult::Unavailable;
  // An empty or failed read falls back to the CertID key of the file.
  if (read == TSecretStore::TResult::Ok && !secret.isEmpty()) return secret;
  return ini.ReadString(kSection, kCertIdKey, QString());
}

TEbayKeys ReadEbayKeys(const TkivIniFile& ini, bool* storeAvailable) {
  return {ini.ReadString(kSection, kAppIdKey, QString()), ReadCertId(ini, storeAvailable)};
}

TCertIdPlace WriteEbayKeys(TkivIniFile& ini, const QString& iniFileName, const TEbayKeys& keys) {
  // An empty App ID removes the key, so no empty entry is left behind.
  if (keys.AppId.isEmpty()) ini.DeleteKey(kSection, kAppIdKey);
  else ini.WriteString(kSection, kAppIdKey, keys.AppId);
  const QString secretKey = QString::fromLatin1(kCertIdSecretKey);
  // An empty Cert ID is removed from the store rather than written as an empty secret.
  const TSecretStore::TResult stored = keys.CertId.isEmpty() ? SecretStore().Remove(secretKey)
                                                             : SecretStore().Write(secretKey, keys.CertId);
  // Any answer but Unavailable counts as stored in the store.
  if (stored != TSecretStore::TResult::Unavailable) {
    ini.DeleteKey(kSection, kCertIdKey);  // no copy stays in the file
    return TCertIdPlace::SecretStore;
  }
  if (keys.CertId.isEmpty()) {
    ini.DeleteKey(kSection, kCertIdKey);
  } else {
    // Narrowed before the secret is written, so that it is never readable for others.
    if (!QFileInfo::exists(iniFileName)) ini.WriteString(kSection, kAppIdKey, keys.AppId);
    RestrictToOwner(iniFileName);
    ini.WriteString(kSection, kCertIdKey, keys.CertId);
  }
  return TCertIdPlace::SettingsFile;
}

QString SettingsFileFallbackText() {
  return QStringLiteral(
      "Kein Schlüsselbund des Desktops erreichbar: Der Client Secret wird in der Einstellungsdatei gespeichert, "
      "die nur für Ihr Benutzerkonto lesbar ist.");
}
