// One entry of itemSummaries in a Browse search answer.
#pragma once

#include <optional>
#include <string>

#include "sandbox/category_tree.h"
#include "sandbox/marketplace_listings.h"
#include "sandbox/service/browse_request.h"
#include "sandbox/service/json_writer.h"

namespace sandbox {

struct BrowseItemContext {
  const MarketplaceListings& Listings;
  const CategoryTree& Tree;
  std::string BaseUrl;                // "http://host:port": pictures and item addresses
  const std::optional<PickupArea>& Pickup;  // set: each item tells its distance
  bool Extended = false;  // fieldgroups EXTENDED: the city is told
};

// A postal code as eBay answers it: anonymised, the first three characters kept and every
// further letter or digit replaced by "*" ("95125" becomes "951**").
std::string MaskedPostalCode(std::string_view postalCode);

// "v1|110000000001|0"
std::string RestItemId(const std::string& legacyItemId);

void WriteItemSummary(JsonWriter& json, const Listing& listing, const BrowseItemContext& context);

}  // namespace sandbox
