// Base64 (RFC 4648, standard alphabet with padding), as HTTP Basic authentication uses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

std::string Base64Encode(std::string_view bytes);
// Nothing for a text that is not padded base64 of the standard alphabet.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace sandbox
