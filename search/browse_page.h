// Reads one page of the Browse API's item_summary/search answer (JSON) straight into rows of the
// result table, with the row rules of the Finding path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"
#include "search/browse_warnings.h"
#include "search/result_ingestion.h"
#include "search/result_row.h"

struct TBrowsePage {
  int64_t Total = 0;   // listings the search found on the server: eBay's estimate, not a page count
  int64_t Offset = 0;  // of this page
  int64_t Limit = 0;
  int Listings = 0;    // item summaries on this page, with or without a usable item number
  std::vector<TResultRow> Rows;  // one per item summary with an item number, in page order
  bool HasNext = false;  // the answer names a next page; without it the result set ends here
  std::vector<TBrowseWarning> Warnings;
};

// The listing type code of a Browse listing's buying options: an auction that can also be bought
// at once 4, an auction 2, fixed price (also with best offer alone) 3, an advertisement 5; 0 when
// none is known.
int BrowseListingTypeCode(bool auction, bool fixedPrice, bool bestOffer, bool advertisement);

// A UTC time of the answer (2024-03-05T17:04:09.000Z) in local time; false for other text.
bool ParseBrowseTime(std::string_view text, int timeZoneBias, platform::TDateTime& local);

// Reads `body`; false when it is no item_summary/search answer (the JSON reader's message in
// `error`). The body's capacity must exceed its size by 64 bytes (the reader looks ahead); a body
// without that room is copied first. `timeZoneBias` in minutes, UTC = local + bias.
bool ReadBrowsePage(const std::string& body, const TCategoryLookup& categories, platform::TDateTime nowLocal,
                    int timeZoneBias, TBrowsePage& page, std::string& error);
