// The Browse API's marketplace ids (X-EBAY-C-MARKETPLACE-ID) of the marketplaces the sandbox
// serves: EBAY_DE for EBAY-DE, EBAY_BE for EBAY-NLBE, EBAY_CA for EBAY-ENCA, and so on. eBay's
// Browse API does not serve India, so neither does the sandbox.
#pragma once

#include <string>
#include <string_view>

#include "sandbox/marketplaces.h"

namespace sandbox {

// Exact spelling; nullptr for an id the Browse API does not serve.
const Marketplace* MarketplaceOfBrowseId(std::string_view marketplaceId);
// Empty for a marketplace without Browse id.
std::string_view BrowseIdOf(const Marketplace& site);
// The served ids separated by commas, for eBay's error message.
std::string SupportedBrowseIds();

}  // namespace sandbox
