// German words for why a file could not be written, for the common causes the user can act on
// (a full disk, no right to write, a file in use); the system's own text goes to the log.
#pragma once

#include <QString>

// One sentence for an errno value, ending with a full stop.
QString FileErrorReason(int errorNumber);
