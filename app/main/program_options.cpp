/*
 * Reads the command line into TProgramOptions in one pass, then checks the options against each
 * other, and builds the help and version texts. The pass stops at the first error. TakeValue
 * accepts both the separate form and the "=" form of the two value options, and moves the index
 * past a value it has used.
 */
#include "app/main/program_options.h"

#include "shell/maker_facts.h"
#include "shell/project_globals.h"

namespace {

const QString kScreenshot = QStringLiteral("--screenshot");
const QString kSearch = QStringLiteral("--search");

// "--name VALUE" or "--name=VALUE"; true when the argument at `i` is the option (i then points at
// its last part).
bool TakeValue(const QStringList& arguments, qsizetype& i, const QString& name, std::optional<QString>& value,
               QString& error) {
  const QString& argument = arguments.at(i);
  if (argument.startsWith(name + QLatin1Char('='))) {
    value = argument.mid(name.size() + 1);
    return true;
  }
  // Only an exact match takes the next argument, so a longer word such as "--searchx" is not this
  // option.
  if (argument != name) return false;
  // When the option is the last argument, the error is set but true is still returned, so the
  // caller does not also call it unknown; the value stays unset.
  if (i + 1 >= arguments.size()) {
    error = QStringLiteral("Der Option %1 fehlt ihr Wert.").arg(name);
    return true;
  }
  value = arguments.at(++i);
  return true;
}

}  // namespace

bool AsksForHelpOrVersion(const QStringList& arguments) {
  // Starts at 1 to skip the program itself. Any -h, --help or --version counts, even next to an
  // argument that is not understood.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == QLatin1String("-h") || argument == QLatin1String("--help") || argument == QLatin1String("--version"))
      return true;
  }
  return false;
}

TProgramOptions ParseProgramOptions(const QStringList& arguments) {
  TProgramOptions options;
  std::optional<QString> screenshot;
  for (qsizetype i = 1; i < arguments.size() && options.Error.isEmpty(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
      options.Help = true;
    } else if (argument == QLatin1String("--version")) {
      options.Version = true;
    } else if (TakeValue(arguments, i, kScreenshot, screenshot, options.Error) ||
               TakeValue(arguments, i, kSearch, options.SearchText, options.Error)) {
      continue;
    } else {
      options.Error = QStringLiteral("Unbekannte Angabe: %1").arg(argument);
    }
  }
  if (!options.Error.isEmpty()) return options;
  if (screenshot) {
    if (screenshot->isEmpty())
      options.Error = QStringLiteral("Der Option %1 fehlt ihr Wert.").arg(kScreenshot);
    options.ScreenshotFile = *screenshot;
  }
  // "virelo --search lamp" ends with this error, while "virelo --screenshot a.png --search lamp"
  // is accepted.
  if (options.SearchText && !screenshot)
    options.Error = QStringLiteral("Die Option %1 gilt nur zusammen mit %2.").arg(kSearch, kScreenshot);
  return options;
}

QString ProgramHelpText(const QString& manualFolder, const QString& settingsFile) {
  return QStringLiteral(
             "Aufruf: virelo [Optionen]\n"
             "\n"
             "%1 – %2.\n"
             "\n"
             "Optionen:\n"
             "  -h, --help           zeigt diese Hilfe und endet\n"
             "  --version            zeigt die Programmversion und endet\n"
             "  --screenshot DATEI   öffnet das Hauptfenster mit dem eingestellten eBay-Dienst,\n"
             "                       wartet, bis es bereit ist, speichert es als PNG-Bild in\n"
             "                       DATEI und endet; die Einstellungen bleiben unverändert\n"
             "  --search TEXT        sucht vor dem Bild nach TEXT (nur mit --screenshot)\n"
             "\n"
             "Ohne Optionen öffnet sich das Hauptfenster.\n"
             "\n"
             "Handbuch:      %3virelo.pdf\n"
             "Hilfe:         %3virelo.html\n"
             "Einstellungen: %4\n")
      .arg(QString::fromUtf8(kProductName), QString::fromUtf8(kProductDescription), manualFolder, settingsFile);
}

QString ProgramVersionText() {
  return QStringLiteral("%1 %2\n").arg(QString::fromUtf8(kProductName), GetVersionInfo(QStringLiteral("FileVersion")));
}
