// The lock file that tells outside tools that the program runs: named after the application
// title in the user's runtime folder, created at start and kept open until the process ends.
// Whether it existed before is never examined, so a second copy starts normally.
#pragma once

#include <QString>

// Returns the file's path (empty when no runtime folder is known).
QString CreateInstanceLockFile(const QString& applicationTitle);
