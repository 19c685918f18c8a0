/*
 * Deletes leftover atomic-write temporaries in one folder that match either of two name patterns
 * and were last modified more than an hour before the given time.
 */
#include "shell/stale_temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

void RemoveStaleTemporaryFiles(const QString& folder, const QString& settingsFileName, const QDateTime& now) {
  const QStringList patterns{QFileInfo(settingsFileName).fileName() + QStringLiteral(".tmp-??????"),
                             QStringLiteral("Categories.bin.tmp-??????")};
  // An hour before `now`: only files that are strictly older than this are removed.
  const QDateTime limit = now.addSecs(-3600);
  for (const QFileInfo& file : QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
    // A matching symbolic link is left in place.
    if (!file.isSymLink() && file.lastModified() < limit) QFile::remove(file.absoluteFilePath());
  }
}
