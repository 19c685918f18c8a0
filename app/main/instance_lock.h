// The lock file that tells outside tools that the program runs: named after the application
// title in the user's runtime folder, created (owner-only) at start and held with a shared
// flock until the process ends, when the system releases it. An outside tool asks whether the
// program runs by trying an exclusive, non-blocking flock on the file: it fails while a copy
// runs. A second copy takes a shared lock too, so it starts normally.
#pragma once

#include <QString>

// The user's runtime folder ($XDG_RUNTIME_DIR). When the variable is unset, the folder Qt would
// fall back to (runtime-<user> in the temporary folder) is made here, owner-only, and the variable
// is set to it, so that Qt finds it without its warning. Call before the QApplication is built.
// Returns the folder, or empty when none is usable.
QString PrepareRuntimeFolder();

// Returns the file's path (empty when no runtime folder or lock is available).
QString CreateInstanceLockFile(const QString& applicationTitle);
