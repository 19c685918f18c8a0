// findItemsAdvanced answer documents: a page of results, or a refusal with one error.
#pragma once

#include <optional>
#include <string>

#include "sandbox/search_engine.h"
#include "sandbox/service/finding_errors.h"
#include "sandbox/service/finding_item.h"

namespace sandbox {

struct FindingPage {
  const SearchRequest& Request;
  const SearchOutcome& Outcome;  // without an error
  ItemContext Items;
};

// ack Success, or Warning with `warning` in errorMessage, then version, timestamp, searchResult
// with its count, paginationOutput and itemSearchURL.
std::string WriteSearchAnswer(const FindingPage& page, const std::optional<FindingError>& warning);

// ack Failure, errorMessage with the error, version and timestamp: eBay's answer to a request it
// refuses.
std::string WriteFindingFailure(const FindingError& error, UtcMillis now);

}  // namespace sandbox
