// The sellers of one marketplace: mostly at home in the marketplace's country, some abroad.
#pragma once

#include <vector>

#include "sandbox/listing.h"
#include "sandbox/marketplaces.h"
#include "sandbox/random.h"

namespace sandbox {

// `count` sellers with distinct user names (lower case, ASCII).
std::vector<Seller> GenerateSellers(const Marketplace& site, int count, Rng& rng);

}  // namespace sandbox
