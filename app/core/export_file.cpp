#include "app/core/export_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString GermanReason(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::PermissionsError:
      return QStringLiteral("Keine Schreibberechtigung für diesen Ort.");
    case QFileDevice::OpenError:
      return QStringLiteral("Die Datei konnte nicht angelegt werden (kein Schreibzugriff, Ordner fehlt oder Datei gesperrt).");
    case QFileDevice::WriteError:
      return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten (Datenträger voll?).");
    case QFileDevice::RenameError:
      return QStringLiteral("Die vorhandene Datei konnte nicht ersetzt werden (gesperrt oder schreibgeschützt).");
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
  const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  if (ok) return true;
  const QFileDevice::FileError code = file.error();
  const QString system = file.errorString();
  file.cancelWriting();
  if (error) {
    *error = QStringLiteral("Die Datei \u201E%1\u201C konnte nicht gespeichert werden.\n%2")
                 .arg(QDir::toNativeSeparators(path), GermanReason(code));
    if (!system.isEmpty()) *error += QStringLiteral(" (%1)").arg(system);
  }
  return false;
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + '.' + extension;
}
