/*
 * Saves the categories file, then the update time; each failure becomes a German task message with
 * the added note that the refreshed tree lasts only until the program ends.
 */
#include "data/category_cache_save.h"

#include <system_error>

#include "shell/file_error_text.h"
#include "shell/project_globals.h"
#include "shell/settings_write_error.h"

bool SaveRefreshedCategories(TDMDB& dm, TTaskMessage& failure) {
  const QString lost = QStringLiteral(
      "Die aktualisierten Kategorien gelten nur bis zum Programmende; die nächste Aktualisierung lädt sie erneut.");
  try {
    dm.SaveCategories();
  } catch (const std::system_error& e) {
    WriteLog(llError, QString::fromUtf8(e.what()));
    failure = {TTaskKind::Error, QStringLiteral("Die Kategorien konnten nicht gespeichert werden"),
               QStringLiteral("Die Datei »%1« kann nicht geschrieben werden. %2\n\n%3")
                   .arg(TDMDB::CategoriesFileName(), FileErrorReason(e.code().value()), lost)};
    return false;
  }
  // Reached only after the file is written, so a failed file save never records a new update time.
  try {
    dm.SaveCategoryUpdateTime();
  } catch (const platform::EIniFileException& e) {
    failure = SettingsWriteMessage(e, IniFileName());
    failure.Text = (failure.Text + QStringLiteral("\n\n") + lost).trimmed();
    return false;
  }
  dm.CategoriesUpdated = false;
  return true;
}

