// A findItemsAdvanced request document, read with the kit's request class into plain values.
#pragma once

#include <string_view>
#include <variant>

#include "sandbox/search_request.h"
#include "sandbox/service/finding_errors.h"

namespace sandbox {

// A document that is not well-formed gives eBay's framework error; a pagination value that is no
// whole number the search error for an invalid number.
std::variant<SearchRequest, FindingError> ReadFindingRequest(std::string_view document);

}  // namespace sandbox
