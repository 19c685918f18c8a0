// virelo: the desktop program. Starts the application in German, opens the main window and runs
// until it closes; with --screenshot it saves a picture of the window instead (see --help).
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "app/main/application_identity.h"
#include "app/main/frm_main.h"
#include "app/main/instance_lock.h"
#include "app/main/program_options.h"
#include "app/main/screenshot_run.h"
#include "platform/heap_tuning.h"
#include "shell/manual_folder.h"
#include "shell/project_globals.h"
#include "shell/ui/application_error.h"

namespace {

QStringList RawArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

void Print(FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

int ReportUsageError(const QString& error) {
  Print(stderr, error + QStringLiteral("\nvirelo --help zeigt die möglichen Angaben.\n"));
  return kExitUsage;
}

// --help and --version need no window system.
int AnswerHelpOrVersion(const QStringList& arguments) {
  if (arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help"))) {
    const QString settingsFile = ResolveIniFileName(GetSpecialFolder() + QStringLiteral("/Virelo/Virelo.ini"));
    Print(stdout, ProgramHelpText(ManualFolder(), settingsFile));
  } else {
    Print(stdout, ProgramVersionText());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's own options may stand beside --help or --version; they are no error there.
  if (const QStringList raw = RawArguments(argc, argv); AsksForHelpOrVersion(raw)) return AnswerHelpOrVersion(raw);
  platform::KeepFreedMemoryForReuse();
  // Before Qt looks for the runtime folder, so that a session without one gets ours quietly.
  PrepareRuntimeFolder();
  // Its event delivery shows what a handler let through instead of ending the process.
  TVireloApplication app(argc, argv);
  SetUpApplicationIdentity();
  // Qt's own dialogs (file dialogs, context menus, buttons) speak German.
  QTranslator qtTranslator;
  if (qtTranslator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);
  QLocale::setDefault(QLocale::system());
  const TProgramOptions options = ParseProgramOptions(QApplication::arguments());
  if (!options.Error.isEmpty()) return ReportUsageError(options.Error);
  InitIniFileName();
  if (!options.ScreenshotFile.isEmpty()) return RunScreenshot({options.ScreenshotFile, options.SearchText});
  TFrmMain frmMain;
  frmMain.show();
  return QApplication::exec();
}
