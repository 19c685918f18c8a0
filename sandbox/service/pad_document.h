// The program's version file in the Portable Application Description format, served at
// "/pad/virelo.xml" for the update check.
#pragma once

#include <string>

#include "sandbox/utc_time.h"

namespace sandbox {

inline constexpr const char* kPadPath = "/pad/virelo.xml";

// Program_Version is `version` as given; the release date is the UTC day of `released`.
std::string PadDocument(const std::string& version, UtcMillis released);

// Text with &, <, > and " written as XML entities.
std::string EscapeXml(const std::string& text);

}  // namespace sandbox
