/*
 * Unparses a random libuuid value into 36 characters plus the terminating NUL.
 */
#include "uuid.h"

#include <uuid/uuid.h>

namespace platform {

std::string CreateUuidString() {
  uuid_t id;
  uuid_generate_random(id);
  char text[37];
  uuid_unparse_lower(id, text);
  return std::string(text, 36);
}

}  // namespace platform
