// The syntax of the Browse API's filter parameter: comma-separated fields "name:value", where a
// value is a plain text, a range "[low..high]" (either end may be left out: "[10..]", "[..50]";
// "[10]" is a lower end alone) or a set "{a|b|c}". Commas inside brackets and braces belong to
// the value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

struct FilterField {
  std::string Name;
  std::string Value;  // as written after the first colon
};

// Fields in their order; a field without a colon has an empty value.
std::vector<FilterField> SplitFilterFields(std::string_view filter);

struct FilterRange {
  std::string Low;   // empty: open
  std::string High;  // empty: open
};

// Nothing when the value is no bracketed range or both ends are empty.
std::optional<FilterRange> ParseFilterRange(std::string_view value);

// The members of a braced set; nothing when the value is no braced set or the set is empty.
std::optional<std::vector<std::string>> ParseFilterSet(std::string_view value);

}  // namespace sandbox
