// The message for a settings-file write that the system refused: the headline "In <file> kann
// nicht geschrieben werden" and, where the system said why, the German reason; the technical
// text goes to the log.
#pragma once

#include <QString>

#include "platform/profile.h"
#include "shell/task_message.h"

QString SettingsWriteHeadline(const QString& fileName);
TTaskMessage SettingsWriteMessage(const platform::EIniFileException& error, const QString& fileName);
