/*
 * Checks the four service headers in a fixed order and returns the error for the first one that
 * fails, or nothing when all pass. The version text is parsed into three numbers and compared with
 * the highest served version.
 */
#include "sandbox/service/finding_headers.h"

#include <array>
#include <charconv>
#include <string_view>

#include "sandbox/marketplaces.h"

namespace sandbox {
namespace {

// major.minor.patch, each part a decimal number.
std::optional<std::array<int, 3>> ParseVersion(std::string_view text) {
  std::array<int, 3> parts{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, parts[i]);
    // from_chars refuses an empty part or a leading '+', so "1..0" and "1.+2.0" fail. A negative
    // part such as "-1" parses but is refused here.
    if (ec != std::errc() || parts[i] < 0) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return parts;
}

bool IsServedVersion(std::string_view text) {
  const auto version = ParseVersion(text);
  // std::array compares element by element, so 1.12.9 and 1.13.0 pass while 1.13.1 and 2.0.0 fail.
  // The major-version test keeps out 0.x versions.
  return version && (*version)[0] == 1 && *version <= std::array<int, 3>{1, 13, 0};
}

}  // namespace

std::optional<FindingError> CheckFindingHeaders(const FindingHeaders& headers,
                                                const SandboxCredentials& credentials) {
  if (headers.Operation != "findItemsAdvanced") return UnknownOperation(headers.Operation);
  // An empty name is refused even when credentials.AppID is itself empty.
  if (headers.AppName.empty() || headers.AppName != credentials.AppID) return InvalidApplication(headers.AppName);
  if (!IsServedVersion(headers.Version)) return UnsupportedServiceVersion(headers.Version);
  if (!FindMarketplace(headers.GlobalId)) return UnservedGlobalId(headers.GlobalId);
  return std::nullopt;
}

}  // namespace sandbox
