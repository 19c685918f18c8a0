/*
 * Turns an exception into an error task dialog and a log line. The application class wraps each
 * event delivery in CatchingErrors, so a standard exception that escapes a handler reaches the
 * same dialog.
 */
#include "shell/ui/application_error.h"

#include "platform/profile.h"
#include "shell/settings_write_error.h"
#include "shell/project_globals.h"
#include "shell/ui/task_dialog.h"

void ShowApplicationError(QWidget* parent, const std::exception& error) {
  // Settings-file exceptions get the file-specific headline and reason. SettingsWriteMessage logs
  // them itself, so the generic log line below would only repeat it.
  if (const auto* settings = dynamic_cast<const platform::EIniFileException*>(&error)) {
    TaskDialog::Show(parent, SettingsWriteMessage(*settings, IniFileName()));
    return;
  }
  WriteLog(llError, QString::fromUtf8(error.what()));
  TaskDialog::Show(parent, {TTaskKind::Error, QStringLiteral("Der Vorgang konnte nicht abgeschlossen werden"),
                            QStringLiteral("Virelo läuft weiter. Die Einzelheiten stehen im Protokoll (Standardfehlerausgabe).")});
}

TVireloApplication::TVireloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVireloApplication::notify(QObject* receiver, QEvent* event) {
  // The base notify delivers the event, and its return value passes through unchanged when nothing
  // is thrown.
  return CatchingErrors([&] { return QApplication::notify(receiver, event); });
}

bool TVireloApplication::CatchingErrors(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    ShowApplicationError(QApplication::activeWindow(), e);
  }
  // Reached only after a caught exception, so the event counts as not handled.
  return false;
}
