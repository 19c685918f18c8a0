/*
 * Builds SearchError values from an error id: the code is the enum's numeric value, and the
 * message is a fixed English text for each id. Only UnknownSeller puts the given value into its
 * message. The end-time order error reuses the InvalidEndTimeRange code with a text of its own.
 */
#include "sandbox/search_error.h"

namespace sandbox {
namespace {

std::string_view MessageOf(SearchErrorId id) {
  switch (id) {
    case SearchErrorId::InvalidCategoryId:
      return "Invalid category ID.";
    case SearchErrorId::InvalidItemCondition:
      return "Invaild item condition.";  // eBay's spelling
    case SearchErrorId::InvalidDateTime:
      return "Invalid date/time value.";
    case SearchErrorId::InvalidBoolean:
      return "Invalid boolean value.";
    case SearchErrorId::InvalidNumber:
      return "Invalid numeric value.";
    case SearchErrorId::InvalidListingType:
      return "Invalid listing type.";
    case SearchErrorId::InvalidPostalCode:
      return "Invalid postal code for specified country.";
    case SearchErrorId::InvalidEndTimeRange:
      return "End time value cannot be in the past.";
    case SearchErrorId::UnknownSeller:
      return "Invalid seller name.";
  }
  // Reached only for a value outside the named enumerators, since each named one returns inside
  // the switch.
  return "Internal application error.";
}

}  // namespace

SearchError MakeSearchError(SearchErrorId id) {
  return {static_cast<int>(id), std::string(MessageOf(id))};
}

SearchError MakeSearchError(SearchErrorId id, std::string_view value) {
  // For other ids the value is dropped and the fixed message is used.
  if (id == SearchErrorId::UnknownSeller)
    return {static_cast<int>(id), "Seller " + std::string(value) + " does not exist."};
  return MakeSearchError(id);
}

SearchError EndTimeFromAfterEndTimeTo() {
  // It shares its code with a past end time, so only the message tells the two cases apart.
  return {static_cast<int>(SearchErrorId::InvalidEndTimeRange),
          "End time from value cannot be after end time to value."};
}

}  // namespace sandbox
