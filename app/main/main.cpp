// virelo: the desktop program. Starts the application in German, opens the main window and runs
// until it closes.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/main/frm_main.h"
#include "platform/heap_tuning.h"
#include "shell/project_globals.h"

int main(int argc, char** argv) {
  platform::KeepFreedMemoryForReuse();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Virelo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Virelo"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/virelo.svg")));
  // Qt's own dialogs (file dialogs, context menus, buttons) speak German.
  QTranslator qtTranslator;
  if (qtTranslator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);
  QLocale::setDefault(QLocale::system());
  InitIniFileName();
  TFrmMain frmMain;
  frmMain.show();
  return QApplication::exec();
}
