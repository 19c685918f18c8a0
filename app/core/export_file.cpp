#include "app/core/export_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "shell/file_error_text.h"
#include "shell/project_globals.h"

namespace {

// The reason of a QSaveFile failure: errno of the step that failed where there is one, else the
// kind of failure Qt reports.
QString GermanReason(QFileDevice::FileError error, int errorNumber) {
  if (errorNumber != 0) return FileErrorReason(errorNumber);
  switch (error) {
    case QFileDevice::RenameError:
      return QStringLiteral("Die vorhandene Datei konnte nicht ersetzt werden (gesperrt oder schreibgeschützt).");
    case QFileDevice::OpenError:
      return QStringLiteral("Die Datei konnte nicht angelegt werden (kein Schreibzugriff, Ordner fehlt oder Datei gesperrt).");
    default:
      return QStringLiteral("Die Datei konnte nicht geschrieben werden.");
  }
}

}  // namespace

QByteArray Utf16LeWithBom(const QString& text) {
  QByteArray bytes;
  bytes.reserve(2 + text.size() * 2);
  bytes.append(char(0xFF)).append(char(0xFE));
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
  }
  return bytes;
}

bool WriteExportFile(const QString& path, const QString& text, QString* error) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);  // never write into the target itself
  const QByteArray bytes = Utf16LeWithBom(text);
  // Each step keeps errno of its own failure. The buffer is flushed before the commit: a commit
  // whose own flush fails (a full disk) would still put a short file in place of the old one.
  errno = 0;
  bool ok = file.open(QIODevice::WriteOnly);
  int errorNumber = errno;
  if (ok) {
    errno = 0;
    ok = file.write(bytes) == bytes.size() && file.flush();
    errorNumber = errno;
  }
  if (ok) {
    errno = 0;
    ok = file.commit();
    errorNumber = errno;
  }
  if (ok) return true;
  const QFileDevice::FileError code = file.error();
  WriteLog(llError, QStringLiteral("Export nach %1: %2").arg(path, file.errorString()));
  file.cancelWriting();
  if (error)
    *error = QStringLiteral("Die Datei \u201E%1\u201C konnte nicht gespeichert werden.\n%2")
                 .arg(QDir::toNativeSeparators(path), GermanReason(code, errorNumber));
  return false;
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + '.' + extension;
}
