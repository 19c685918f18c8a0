/*
 * Splits a Browse filter parameter into name-value fields and reads range and set values.
 * SplitFilterFields tracks bracket depth so that only top-level commas separate fields;
 * ParseFilterRange and ParseFilterSet then read a single field's value. Only spaces are trimmed,
 * nowhere tabs or other whitespace.
 */
#include "sandbox/service/browse_filter_syntax.h"

namespace sandbox {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Empty pieces are dropped, so "a,,b" gives two fields. The split is at the first colon:
// "price:[10..50]" gives name "price" and value "[10..50]", and "x:a:b" keeps "a:b" as the value.
void AddField(std::string_view text, std::vector<FilterField>& fields) {
  text = Trim(text);
  if (text.empty()) return;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    fields.push_back({std::string(text), {}});
    return;
  }
  fields.push_back({std::string(Trim(text.substr(0, colon))), std::string(Trim(text.substr(colon + 1)))});
}

}  // namespace

std::vector<FilterField> SplitFilterFields(std::string_view filter) {
  std::vector<FilterField> fields;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < filter.size(); ++i) {
    const char c = filter[i];
    if (c == '[' || c == '{') ++depth;
    // Depth never drops below zero, so a stray closing bracket is ignored instead of making later
    // commas belong to a value.
    if ((c == ']' || c == '}') && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      AddField(filter.substr(start, i - start), fields);
      start = i + 1;
    }
  }
  AddField(filter.substr(start), fields);
  return fields;
}

std::optional<FilterRange> ParseFilterRange(std::string_view value) {
  if (value.size() < 2 || value.front() != '[' || value.back() != ']') return std::nullopt;
  const std::string_view inside = value.substr(1, value.size() - 2);
  const size_t dots = inside.find("..");
  FilterRange range;
  // Without "..", the text is the lower end: "[10]" gives Low "10"; "[..50]" gives only High "50".
  if (dots == std::string_view::npos) {
    range.Low = Trim(inside);
  } else {
    range.Low = Trim(inside.substr(0, dots));
    range.High = Trim(inside.substr(dots + 2));
  }
  if (range.Low.empty() && range.High.empty()) return std::nullopt;
  return range;
}

std::optional<std::vector<std::string>> ParseFilterSet(std::string_view value) {
  if (value.size() < 2 || value.front() != '{' || value.back() != '}') return std::nullopt;
  std::string_view inside = value.substr(1, value.size() - 2);
  std::vector<std::string> members;
  // Empty members are dropped: "{a||b}" gives a and b, while "{}" or "{ | }" gives nothing.
  while (true) {
    const size_t bar = inside.find('|');
    const std::string_view member = Trim(inside.substr(0, bar));
    if (!member.empty()) members.emplace_back(member);
    if (bar == std::string_view::npos) break;
    inside = inside.substr(bar + 1);
  }
  if (members.empty()) return std::nullopt;
  return members;
}

}  // namespace sandbox
