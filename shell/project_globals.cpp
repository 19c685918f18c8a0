#include "shell/project_globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/profile.h"
#include "shell/maker_facts.h"

namespace {

QString& IniFileNameStorage() {
  static QString fileName;
  return fileName;
}

QString WithSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

}  // namespace

QString ProgramFolder() {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return WithSlash(QFileInfo(exe).absolutePath());
}

QString GetSpecialFolder() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty()) return xdg;
  return QDir::homePath() + QStringLiteral("/.config");
}

QString ResolveIniFileName(const QString& defaultFileName, const QString& programFolder) {
  const QFileInfo def(defaultFileName);
  QString folder = WithSlash(def.absolutePath());
  const QString pfadIni = WithSlash(programFolder) + QStringLiteral("Pfad.ini");
  if (QFileInfo::exists(pfadIni)) {
    platform::TIniFile ini(pfadIni.toStdString());
    folder = WithSlash(QString::fromStdString(ini.ReadString("Pfad", "Ini", folder.toStdString())));
    if (folder.startsWith('*')) {
      folder.replace(QStringLiteral("*/"), QStringLiteral("*"));
      folder.replace(QStringLiteral("*\\"), QStringLiteral("*"));
      folder.replace(QStringLiteral("*"), WithSlash(programFolder));
    }
  }
  return folder + def.fileName();
}

const QString& IniFileName() { return IniFileNameStorage(); }

void InitIniFileName() {
  SetIniFileName(ResolveIniFileName(GetSpecialFolder() + QStringLiteral("/Virelo/Virelo.ini")));
  QDir().mkpath(QFileInfo(IniFileName()).absolutePath());
}

void SetIniFileName(const QString& fileName) { IniFileNameStorage() = fileName; }

QString DataFolder() { return WithSlash(QFileInfo(IniFileName()).absolutePath()); }

QString GetVersionInfo(const QString& key) {
  if (key == QLatin1String("ProductVersion")) return QStringLiteral(VIRELO_PRODUCT_VERSION);
  if (key == QLatin1String("FileVersion")) return QStringLiteral(VIRELO_FILE_VERSION);
  if (key == QLatin1String("ProductName")) return QString::fromUtf8(kProductName);
  if (key == QLatin1String("CompanyName")) return QString::fromUtf8(kMakerName);
  if (key == QLatin1String("FileDescription"))
    return QString::fromUtf8(kProductName) + QStringLiteral(" - ") + QString::fromUtf8(kProductDescription);
  if (key == QLatin1String("LegalCopyright"))
    return QString::fromUtf8(kLegalCopyright);
  return QStringLiteral("Undefiniert");
}
