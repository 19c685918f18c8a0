/*
 * Process-wide helpers: where the program and its settings file live, version strings, GUIDs, a
 * repeated text replacement and log lines written to stderr. The settings file name is held in one
 * static. InitIniFileName sets it and creates the data folder, and IniFileName and DataFolder read
 * it afterwards, so InitIniFileName or SetIniFileName has to run first.
 */
#include "shell/project_globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "platform/profile.h"
#include "platform/uuid.h"
#include "shell/maker_facts.h"
#include "shell/secret_mask.h"

#include <cstdio>

namespace {

QString& IniFileNameStorage() {
  // A function-local static is constructed on first use, so it is ready even for callers running
  // during static initialisation.
  static QString fileName;
  return fileName;
}

QString WithSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

}  // namespace

QString ProgramFolder() {
  // The link is resolved to the real executable, so a program started through a symlink still
  // finds its own folder.
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return WithSlash(QFileInfo(exe).absolutePath());
}

QString GetSpecialFolder() {
  // An empty XDG_CONFIG_HOME counts as unset, and ~/.config is used instead.
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty()) return xdg;
  return QDir::homePath() + QStringLiteral("/.config");
}

QString ResolveIniFileName(const QString& defaultFileName, const QString& programFolder) {
  const QFileInfo def(defaultFileName);
  // The folder of the default file is used unless Pfad.ini in the program folder names another
  // one. The file name itself always stays the default's name.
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
  const QString defaultFolder = GetSpecialFolder() + QStringLiteral("/Virelo");
  // The name has to be set first, because IniFileName below reads it back.
  SetIniFileName(ResolveIniFileName(defaultFolder + QStringLiteral("/Virelo.ini")));
  const QString folder = QFileInfo(IniFileName()).absolutePath();
  // Only the parent is created here, so that the mkdir below can report whether it created the
  // data folder itself.
  QDir().mkpath(QFileInfo(folder).absolutePath());
  const QByteArray name = QFile::encodeName(folder);
  // The data folder holds the saved searches and the settings: it is the owner's alone (0700).
  // A folder that "Pfad.ini" chose and that existed before keeps its mode; ours is tightened.
  const bool created = ::mkdir(name.constData(), 0700) == 0;
  // Comparing canonical paths recognises the default folder even when the two paths are spelled
  // differently.
  if (created || QFileInfo(folder).canonicalFilePath() == QFileInfo(defaultFolder).canonicalFilePath())
    ::chmod(name.constData(), 0700);
}

void SetIniFileName(const QString& fileName) { IniFileNameStorage() = fileName; }

// The folder of the settings file, ending with "/". Before a name is set, the file name is empty
// and the folder is whatever QFileInfo makes of an empty path.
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
  // Any key not listed here gives this fixed text, never an empty one.
  return QStringLiteral("Undefiniert");
}

QString GetTempDir() { return WithSlash(QDir::tempPath()); }

QString CreateGuidString() {
  // Example shape: "{" plus the upper-cased text of the platform UUID plus "}".
  return QLatin1Char('{') + QString::fromStdString(platform::CreateUuidString()).toUpper() + QLatin1Char('}');
}

// Each pass replaces non-overlapping matches. Example: "a   b" with "  " replaced by " " becomes
// "a  b", then "a b". The third pass does not shrink the text, so it returns.
QString ReplaceAllRepeated(const QString& text, const QString& oldText, const QString& newText) {
  QString result = text;
  // Replacing an empty text would match everywhere, so the text is returned unchanged.
  if (oldText.isEmpty()) return result;
  for (;;) {
    const qsizetype before = result.size();
    result.replace(oldText, newText);
    // Only a shrinking pass goes on: one that grows the text would never end.
    if (result.size() >= before) return result;
  }
}

QString LogLevelTag(int level) {
  switch (level) {
    case llVerbose: return QStringLiteral("[VERBOSE]");
    case llInformation: return QStringLiteral("[INFORMATION]");
    case llWarning: return QStringLiteral("[WARNING]");
    case llError: return QStringLiteral("[ERROR]");
    case llCriticalError: return QStringLiteral("[CRITICAL ERROR]");
  }
  // A level outside the five known ones gives an empty tag.
  return {};
}

QString LogLine(int level, const QString& text) {
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  // The line reads "<program file name> <tag> <text>", with the program name taken from the
  // resolved executable.
  return QStringLiteral("%1 %2 %3").arg(QFileInfo(program).fileName(), LogLevelTag(level), text);
}

void WriteLog(int level, const QString& text) {
  // Secrets are masked over the whole line before it leaves the process. Each call writes one line
  // to stderr.
  std::fprintf(stderr, "%s\n", MaskSecrets(LogLine(level, text)).toUtf8().constData());
}
