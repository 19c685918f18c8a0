// The orders the Browse API can sort a result list in. Best Match keeps the engine's default
// order; every other order is stable, so listings that tie keep their Best Match order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "sandbox/marketplace_listings.h"

namespace sandbox {

enum class ResultOrder {
  BestMatch,
  TotalPriceAscending,   // price plus shipping, lowest first ("price")
  TotalPriceDescending,  // highest first ("-price")
  Distance,              // nearest first, listings without a distance last ("distance")
  NewlyListed,           // latest start first ("newlyListed")
  EndingSoonest,         // earliest end first ("endingSoonest")
};

// The Browse API's sort value; nothing for a text it does not know. An empty text is Best Match.
std::optional<ResultOrder> ParseResultOrder(std::string_view sort);

// Kilometres from the buyer to a listing; nothing when unknown.
using DistanceOf = std::function<std::optional<double>(const Listing&)>;

// The listing's price and its shipping cost (none for calculated shipping), both in the
// marketplace's currency.
double TotalPrice(const Listing& listing, const Marketplace& site);

void SortListings(std::vector<uint32_t>& matches, const MarketplaceListings& listings,
                  ResultOrder order, const DistanceOf& distance = {});

}  // namespace sandbox
