/*
 * Maps between eBay's numeric site ids and Global IDs through one fixed table of 18 pairs,
 * searched linearly in either direction. The returned views point into the constant table and so
 * stay valid for the whole run.
 */
#include "sandbox/service/site_ids.h"

#include <array>
#include <utility>

namespace sandbox {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kSites = {{
    {"0", "EBAY-US"},   {"2", "EBAY-ENCA"},  {"3", "EBAY-GB"},    {"15", "EBAY-AU"},
    {"16", "EBAY-AT"},  {"71", "EBAY-FR"},   {"77", "EBAY-DE"},   {"101", "EBAY-IT"},
    {"123", "EBAY-NLBE"}, {"146", "EBAY-NL"}, {"186", "EBAY-ES"},  {"193", "EBAY-CH"},
    {"201", "EBAY-HK"}, {"203", "EBAY-IN"},  {"207", "EBAY-MY"},  {"211", "EBAY-PH"},
    {"212", "EBAY-PL"}, {"216", "EBAY-SG"},
}};

}  // namespace

std::optional<std::string_view> GlobalIdOfSite(std::string_view siteId) {
  for (const auto& [id, globalId] : kSites)
    if (id == siteId) return globalId;
  return std::nullopt;
}

std::optional<std::string_view> SiteIdOfGlobalId(std::string_view globalId) {
  for (const auto& [id, global] : kSites)
    if (global == globalId) return id;
  return std::nullopt;
}

}  // namespace sandbox
