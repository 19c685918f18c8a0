/*
 * Maps listing types to and from their eBay names through one name table, and decides from a
 * listing's ShipsTo setting whether it ships to a given country.
 */
#include "sandbox/listing.h"

#include "sandbox/countries.h"

namespace sandbox {
namespace {

constexpr std::string_view kTypeNames[kListingTypeCount] = {
    "Auction", "AuctionWithBIN", "FixedPrice", "StoreInventory", "Classified"};

}  // namespace

// Indexes the table by the enum's integer value, so the table order must match ListingType's
// declaration order.
std::string_view ListingTypeName(ListingType type) { return kTypeNames[static_cast<int>(type)]; }

std::optional<ListingType> ParseListingType(std::string_view name) {
  for (int i = 0; i < kListingTypeCount; ++i)
    if (kTypeNames[i] == name) return static_cast<ListingType>(i);
  return std::nullopt;
}

bool ShipsToCountry(const Listing& listing, std::string_view country) {
  switch (listing.ShipToLocations) {
    case ShipsTo::Worldwide:
      return true;
    case ShipsTo::Europe:
      // Europe-wide shipping also covers the seller's own country, whether or not IsEuropean lists
      // it.
      return IsEuropean(country) || country == listing.Country;
    case ShipsTo::HomeCountry:
      return country == listing.Country;
  }
  return false;
}

}  // namespace sandbox
