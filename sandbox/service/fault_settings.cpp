/*
 * Reads a fault text into FaultSettings. Items are split at commas, blanks around each are trimmed
 * and empty items are skipped. An item without '=' is a flag; one with '=' is a name and a
 * non-negative whole number. Items are applied left to right straight into the given settings, so
 * those read before an unknown item stay applied when the message is returned.
 */
#include "sandbox/service/fault_settings.h"

#include <charconv>

namespace sandbox {
namespace {

// Only spaces are trimmed, not tabs.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::optional<int> ReadCount(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty, negative or trailing text is refused: "delay=5ms" fails here.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

bool ApplyFlag(std::string_view name, FaultSettings& faults) {
  // Flags can only be switched on; no item clears them.
  bool* flag = name == "truncate"      ? &faults.TruncateBody
               : name == "invalid-xml" ? &faults.InvalidXml
               : name == "broken-gzip" ? &faults.BrokenGzip
               : name == "close"       ? &faults.CloseConnection
                                       : nullptr;
  if (flag) *flag = true;
  return flag != nullptr;
}

bool ApplyValue(std::string_view name, int value, FaultSettings& faults) {
  // An out-of-range status, such as status=700, falls through to the last branch and is reported
  // as an unknown fault, as is page=0.
  if (name == "status" && value >= 100 && value <= 599) {
    faults.Status = value;
  } else if (name == "delay") {
    faults.DelayMs = value;
  } else if (name == "slow") {
    faults.SlowBodyMs = value;
  } else if (name == "retry-after") {
    faults.RetryAfterSeconds = value;
  } else if (name == "warning") {
    // warning and failure share one Ack, so the later of the two wins.
    faults.Ack.Ack = AckFault::Kind::Warning;
    faults.Ack.ErrorId = value;
  } else if (name == "failure") {
    faults.Ack.Ack = AckFault::Kind::Failure;
    faults.Ack.ErrorId = value;
  } else if (name == "page" && value > 0) {
    faults.Ack.Page = value;
  } else {
    return false;
  }
  return true;
}

bool ApplyItem(std::string_view item, FaultSettings& faults) {
  const size_t equals = item.find('=');
  // A name without '=' that is not a known flag is refused.
  if (equals == std::string_view::npos) return ApplyFlag(item, faults);
  const auto value = ReadCount(item.substr(equals + 1));
  return value && ApplyValue(item.substr(0, equals), *value, faults);
}

}  // namespace

std::optional<std::string> ApplyFaultText(std::string_view text, FaultSettings& faults) {
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma));
    if (!item.empty() && !ApplyItem(item, faults)) return "unknown fault \"" + std::string(item) + "\"";
    // After a trailing comma the rest is empty and the loop ends.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return std::nullopt;
}

}  // namespace sandbox
