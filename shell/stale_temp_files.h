// The temporary files our atomic writes leave behind when a process dies mid-write: the settings
// file's "<name>.tmp-XXXXXX" and "Categories.bin.tmp-XXXXXX" in the data folder.
#pragma once

#include <QDateTime>
#include <QString>

// Removes those in `folder` that are older than an hour at `now` (a younger one may be written
// by a second copy of the program right now). `settingsFileName` names the settings file.
void RemoveStaleTemporaryFiles(const QString& folder, const QString& settingsFileName, const QDateTime& now);
