/*
 * Builds the German task message for a refused settings-file write, and first logs the exception's
 * technical text.
 */
#include "shell/settings_write_error.h"

#include "platform/ini_write_error.h"
#include "shell/file_error_text.h"
#include "shell/project_globals.h"

QString SettingsWriteHeadline(const QString& fileName) {
  return QStringLiteral("In %1 kann nicht geschrieben werden").arg(fileName);
}

TTaskMessage SettingsWriteMessage(const platform::EIniFileException& error, const QString& fileName) {
  WriteLog(llError, QString::fromUtf8(error.what()));
  // Only the write-error subtype carries a system error number, so any other settings exception
  // gets an empty explanatory text.
  const auto* refused = dynamic_cast<const platform::EIniFileWriteError*>(&error);
  return {TTaskKind::Error, SettingsWriteHeadline(fileName), refused ? FileErrorReason(refused->ErrorNumber()) : QString()};
}
