/*
 * Translates between the Finding API's global IDs and the Browse marketplace ids through one
 * table, which is scanned linearly in either direction. A marketplace missing from the table has
 * no Browse id and is not served.
 */
#include "sandbox/service/browse_marketplaces.h"

#include <utility>

namespace sandbox {
namespace {

// Global ID of the Finding API, marketplace id of the Browse API.
constexpr std::pair<std::string_view, std::string_view> kBrowseIds[] = {
    {"EBAY-DE", "EBAY_DE"}, {"EBAY-AT", "EBAY_AT"}, {"EBAY-NLBE", "EBAY_BE"}, {"EBAY-ENCA", "EBAY_CA"},
    {"EBAY-CH", "EBAY_CH"}, {"EBAY-GB", "EBAY_GB"}, {"EBAY-US", "EBAY_US"},   {"EBAY-AU", "EBAY_AU"},
    {"EBAY-HK", "EBAY_HK"}, {"EBAY-MY", "EBAY_MY"}, {"EBAY-SG", "EBAY_SG"},   {"EBAY-ES", "EBAY_ES"},
    {"EBAY-FR", "EBAY_FR"}, {"EBAY-IT", "EBAY_IT"}, {"EBAY-NL", "EBAY_NL"},   {"EBAY-PH", "EBAY_PH"},
    {"EBAY-PL", "EBAY_PL"},
};

}  // namespace

// Only an exact, case-sensitive match is found. The marketplace itself is then looked up by its
// global ID.
const Marketplace* MarketplaceOfBrowseId(std::string_view marketplaceId) {
  for (const auto& [globalId, browseId] : kBrowseIds)
    if (browseId == marketplaceId) return FindMarketplace(globalId);
  return nullptr;
}

std::string_view BrowseIdOf(const Marketplace& site) {
  for (const auto& [globalId, browseId] : kBrowseIds)
    if (globalId == site.GlobalId) return browseId;
  return {};
}

// The ids keep the table's order: "EBAY_DE, EBAY_AT, EBAY_BE, ...".
std::string SupportedBrowseIds() {
  std::string ids;
  for (const auto& entry : kBrowseIds) {
    if (!ids.empty()) ids += ", ";
    ids += entry.second;
  }
  return ids;
}

}  // namespace sandbox
