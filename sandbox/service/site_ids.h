// eBay's numeric site ids (Trading API) of the marketplaces the sandbox serves.
#pragma once

#include <optional>
#include <string_view>

namespace sandbox {

// The Global ID of a site id ("77" gives "EBAY-DE"); nothing for a text that is no served site.
std::optional<std::string_view> GlobalIdOfSite(std::string_view siteId);
// The site id of a Global ID ("EBAY-DE" gives "77"), exact spelling; nothing for another text.
std::optional<std::string_view> SiteIdOfGlobalId(std::string_view globalId);

}  // namespace sandbox
