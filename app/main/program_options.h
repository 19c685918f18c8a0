// The command line of the program virelo:
//
//   virelo                                   the main window
//   virelo --screenshot FILE [--search TEXT] a picture of the main window as PNG, then exit
//   virelo --help | --version
//
// Qt's own options (-platform, -style, ...) are taken by QApplication before these are read.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct TProgramOptions {
  bool Help = false;
  bool Version = false;
  QString ScreenshotFile;              // empty: the ordinary run
  std::optional<QString> SearchText;   // --search: the keywords searched before the picture
  QString Error;                       // a German message when the command line is not understood
};

// Exit statuses of the program besides 0.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 64;

// `arguments` as QCoreApplication::arguments() gives them: the program itself first.
TProgramOptions ParseProgramOptions(const QStringList& arguments);

// Whether the raw command line asks only for the help or the version, which are answered before
// any window system is needed.
bool AsksForHelpOrVersion(const QStringList& arguments);

// The text of --help: the options, then where the manual and the settings file are.
QString ProgramHelpText(const QString& manualFolder, const QString& settingsFile);
QString ProgramVersionText();
