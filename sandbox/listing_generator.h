// Builds the listings of one marketplace from a seed, relative to a given "now".
#pragma once

#include <cstdint>
#include <vector>

#include "sandbox/category_tree.h"
#include "sandbox/listing.h"
#include "sandbox/marketplaces.h"

namespace sandbox {

struct ListingGeneratorOptions {
  uint64_t Seed = 1;
  int Count = 5000;
  UtcMillis Now = 0;
};

struct GeneratedListings {
  std::vector<Seller> Sellers;
  std::vector<Listing> Listings;  // in eBay's default ("best match") order
};

// The same options, site and tree always give the same listings. Every listing is active at
// `Now`: some started within the last day, some end within the hour. A few are duplicates of an
// earlier listing of the same seller (same title, type and price) with their own item number.
GeneratedListings GenerateListings(const Marketplace& site, const CategoryTree& tree,
                                   const ListingGeneratorOptions& options);

}  // namespace sandbox
