// Request errors of findItemsAdvanced with eBay's error ids and English messages.
#pragma once

#include <string>
#include <string_view>

namespace sandbox {

enum class SearchErrorId {
  InvalidCategoryId = 3,
  InvalidItemCondition = 10,
  InvalidDateTime = 12,
  InvalidBoolean = 13,
  InvalidNumber = 14,
  InvalidListingType = 15,
  InvalidPostalCode = 18,
  InvalidEndTimeRange = 24,
  UnknownSeller = 28,
};

struct SearchError {
  int ErrorId = 0;
  std::string Message;
  // The remaining fields of eBay's error element, the same for every request error.
  static constexpr std::string_view Domain = "Marketplace";
  static constexpr std::string_view Subdomain = "Search";
  static constexpr std::string_view Severity = "Error";
  static constexpr std::string_view Category = "Request";
};

SearchError MakeSearchError(SearchErrorId id);
// Errors whose message names the offending value (the unknown seller).
SearchError MakeSearchError(SearchErrorId id, std::string_view value);
// The end-time range error for a range whose beginning lies after its end.
SearchError EndTimeFromAfterEndTimeTo();

}  // namespace sandbox
