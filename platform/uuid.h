// UUIDs through libuuid.
#pragma once

#include <string>

namespace platform {

// A new random UUID as 36 lower-case characters with hyphens (8-4-4-4-12).
std::string CreateUuidString();

}  // namespace platform
