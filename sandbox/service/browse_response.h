// The answer of item_summary/search: href, total, next, prev, limit, offset, the page's
// itemSummaries (left out when the page is empty, as eBay does) and warnings.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "sandbox/service/browse_errors.h"
#include "sandbox/service/browse_item.h"

namespace sandbox {

struct BrowsePage {
  const httplib::Params& Params;  // the request's, for the page addresses
  const BrowseRequest& Request;
  int64_t Total = 0;    // as answered
  int64_t Matches = 0;  // the listings there are to page through: "next" follows these
  std::vector<const Listing*> Items;
};

std::string WriteBrowseAnswer(const BrowsePage& page, const BrowseItemContext& items,
                              const std::vector<BrowseError>& warnings);

// The search address of the page at `offset` with the request's parameters.
std::string BrowsePageUrl(const std::string& baseUrl, const httplib::Params& params, int limit, int offset);

}  // namespace sandbox
