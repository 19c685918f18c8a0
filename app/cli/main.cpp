// virelo-cli: Virelo's search engine without windows, for scripts and checks.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "categories_command.h"
#include "search_command.h"
#include "watch_command.h"
#include "cli_exit_codes.h"
#include "shell/project_globals.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: virelo-cli search [options] | typo TEXT | categories refresh | list | path ID | watch ...\n");
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  // Drops the program name, so the first remaining argument is the command.
  args.removeFirst();
  if (args.isEmpty()) return Usage();
  const QString command = args.takeFirst();
  try {
    // The settings file name is set up before any command runs, since the commands read it through
    // IniFileName().
    InitIniFileName();
    if (command == QLatin1String("categories")) return RunCategoriesCommand(args);
    if (command == QLatin1String("search")) return RunSearchCommand(args);
    if (command == QLatin1String("typo")) return RunTypoCommand(args);
    if (command == QLatin1String("watch")) return RunWatchCommand(args);
  } catch (const std::exception& e) {
    // An escaping exception, such as an unreadable exclusion list, ends the program with exit code
    // 1.
    std::fprintf(stderr, "virelo-cli: %s\n", e.what());
    return kExitFailure;
  }
  // An unknown command gives the usage text and exit code 64.
  return Usage();
}
