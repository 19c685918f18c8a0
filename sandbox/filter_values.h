// Reading the text values of item filters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// A whole number, optionally signed; nothing for any other text.
std::optional<long long> ParseWholeNumber(std::string_view text);
// A decimal number with a full stop ("12.5"); nothing for any other text.
std::optional<double> ParseDecimal(std::string_view text);
// "true"/"false" (any case) or "1"/"0"; nothing for any other text.
std::optional<bool> ParseFlag(std::string_view text);

// The first value, or an empty text when there is none.
std::string_view FirstValue(const std::vector<std::string>& values);

}  // namespace sandbox
