#include "app/main/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString CreateInstanceLockFile(const QString& applicationTitle) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  const QString path = folder + QLatin1Char('/') + applicationTitle + QStringLiteral(".lock");
  // Held for the whole run; the process's end closes it.
  static QFile* lock = nullptr;
  if (!lock) {
    lock = new QFile(path);
    if (!lock->open(QIODevice::ReadWrite)) return {};
  }
  return lock->fileName();
}
