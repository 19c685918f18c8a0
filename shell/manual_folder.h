// Where the help file (virelo.html) and the PDF manual (virelo.pdf) lie. In the build tree they
// sit beside the program; an installed program finds them in the installation's data folder
// (<prefix>/share/virelo/ for <prefix>/bin/virelo).
#pragma once

#include <QString>

#include "shell/project_globals.h"

// The folder of the manual, ending with "/": the program's folder when the manual lies there, else
// the installation's data folder when it lies there; when neither holds it, the program's folder.
QString ManualFolder(const QString& programFolder = ProgramFolder());

// The installation's data folder as seen from the program's folder ("../share/virelo" for the
// usual layout), fixed when the build is configured.
QString InstalledDataFolderFromProgram();
