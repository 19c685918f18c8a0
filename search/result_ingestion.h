// Turns one listing of a findItemsAdvanced response page into a row of the result table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "platform/datetime.h"
#include "search/result_row.h"

// Category names and paths for the result rows; the data module implements it over QryCategories.
class TCategoryLookup {
 public:
  virtual ~TCategoryLookup() = default;
  // Exact match of the id; false when the category is not in the cache.
  virtual bool Find(const std::string& categoryId, std::string& name, std::string& path) const = 0;
};

// Name and path of a category from the cache into a row's fields; an unknown number gets
// "Unbekannt (#number)" as both, cut to the column's width.
void SetCategoryFields(const std::string& categoryId, const TCategoryLookup& categories,
                       std::optional<std::string>& name, std::optional<std::string>& path);

// eBay's listing type, compared without regard to case: "StoreInventory" 1, "Auction" 2,
// "FixedPrice" 3, "AuctionWithBIN" 4, "AdFormat" or "Classified" 5; 0 for any other text.
int ListingTypeCode(std::string_view listingType);

// The total price "Gesamt": shipping cost plus the lower of the two prices where both are above
// 0, else the Buy It Now price when above 0, else the current price (nulls count as 0); added in
// whole cents, so the total is the sum of the prices as shown.
double TotalPrice(const TResultRow& row);

// The row of one item, its texts cut to their widths. `nowLocal` decides RecentListing: "Y" when
// the listing started at most one day before it.
TResultRow RowFromSearchItem(const TeBayF_SearchItem& item, const TCategoryLookup& categories,
                             platform::TDateTime nowLocal);
