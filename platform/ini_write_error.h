// The settings file's write error with the system's reason: what TIniFile throws when the file
// system refuses a write (a full disk, no right to write), so that the program can say why.
#pragma once

#include "platform/profile.h"

namespace platform {

class EIniFileWriteError : public EIniFileException {
 public:
  EIniFileWriteError(const std::string& what, int errorNumber) : EIniFileException(what), FErrorNumber(errorNumber) {}
  // errno of the step that failed.
  int ErrorNumber() const { return FErrorNumber; }

 private:
  int FErrorNumber;
};

}  // namespace platform
