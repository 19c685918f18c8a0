/*
 * Finds the folder holding the help file or the PDF manual. Both candidate folders are expected to
 * end with "/", because the file names are appended directly.
 */
#include "shell/manual_folder.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool HoldsManual(const QString& folder) {
  // Either file is enough. The folder is concatenated without a separator, so it must already end
  // with "/".
  return QFileInfo::exists(folder + QStringLiteral("virelo.html")) || QFileInfo::exists(folder + QStringLiteral("virelo.pdf"));
}

QString WithTrailingSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace

// The relative path is a build-time macro and is not checked here.
QString InstalledDataFolderFromProgram() { return QStringLiteral(VIRELO_DATA_FROM_BIN); }

QString ManualFolder(const QString& programFolder) {
  if (HoldsManual(programFolder)) return programFolder;
  // cleanPath resolves ".." and drops the trailing slash, so the slash is added back. Example:
  // "/usr/bin/" plus "../share/virelo" becomes "/usr/share/virelo/".
  const QString installed = WithTrailingSlash(QDir::cleanPath(programFolder + InstalledDataFolderFromProgram()));
  if (HoldsManual(installed)) return installed;
  // When neither folder holds a manual, the program folder is returned unchanged, so a caller gets
  // an existing folder but possibly no manual in it.
  return programFolder;
}
