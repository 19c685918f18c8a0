/*
 * Parses the text values of item filters. The number parsers accept only text that std::from_chars
 * consumes completely, so surrounding spaces or extra characters give no value.
 */
#include "sandbox/filter_values.h"

#include <charconv>

#include "sandbox/text_folding.h"

namespace sandbox {

std::optional<long long> ParseWholeNumber(std::string_view text) {
  // std::from_chars rejects a leading '+', so one is stripped; the emptiness test runs afterwards,
  // so a lone "+" gives nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Values outside the range of long long fail with result_out_of_range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
  double value = 0;
  // The fixed format rejects exponents such as "1e3", and no '+' is stripped here, so "+5" gives
  // nothing.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseFlag(std::string_view text) {
  const std::string folded = FoldCase(text);
  if (folded == "true" || folded == "1") return true;
  if (folded == "false" || folded == "0") return false;
  return std::nullopt;
}

// The view points into the vector's first string and stays valid only while values does.
std::string_view FirstValue(const std::vector<std::string>& values) {
  return values.empty() ? std::string_view() : std::string_view(values.front());
}

}  // namespace sandbox
