// A Browse item_summary/search request read from its query parameters and headers: keywords,
// categories and filters in the terms of the sandbox's search engine, plus what only the Browse
// API asks for (buying options, sort order, limit and offset).
#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sandbox/buying_options.h"
#include "sandbox/marketplaces.h"
#include "sandbox/result_order.h"
#include "sandbox/search_request.h"
#include "sandbox/service/browse_errors.h"

namespace sandbox {

inline constexpr int kDefaultBrowseLimit = 50;
inline constexpr int kMaxBrowseLimit = 200;
inline constexpr int kMaxBrowseListings = 10'000;  // offset + position on the page stays below
inline constexpr size_t kMaxQueryCharacters = 100;  // longer keyword texts are cut

struct PickupArea {
  std::string Country;
  std::string PostalCode;
  double RadiusKm = 0;
  bool Miles = false;  // the radius was given in miles; distances are answered in miles too
};

inline constexpr size_t kMaxFilterSellers = 250;  // per sellers or excludeSellers filter

struct BrowseRequest {
  const Marketplace* Site = nullptr;
  SearchRequest Search;  // keywords, categories and item filters in the engine's terms
  // A listing is found when it offers one of these; eBay's default is fixed-price listings alone.
  unsigned BuyingOptions = kFixedPrice;
  bool ReturnsAcceptedOnly = false;
  bool EbayPlusOnly = false;
  std::optional<PickupArea> Pickup;
  ResultOrder Order = ResultOrder::BestMatch;
  int Limit = kDefaultBrowseLimit;
  int Offset = 0;
  bool Extended = false;  // fieldgroups names EXTENDED (or FULL): the item's city is answered
  // What the request asked for that the service left out, answered as warnings (status 200).
  std::vector<BrowseError> Warnings;
};

// The parameters eBay's answer repeats in its href, next and prev addresses, in this order.
inline constexpr const char* kEchoedParameters[] = {"q", "category_ids", "filter", "sort"};

// Checks in eBay's order: the marketplace (header X-EBAY-C-MARKETPLACE-ID; a missing one is
// refused, where eBay would take EBAY_US, so that a client that forgets it notices), limit and
// offset, keywords or category, the filters, the sort order. A value the contract answers with a
// warning (12002, 12008, 12009, 12010, 12012, 12014, 12016) leaves its filter out and goes into
// Warnings; the codes it lists under 400 and 409 refuse the request.
std::variant<BrowseRequest, BrowseError> ReadBrowseRequest(const httplib::Params& params,
                                                           const std::string& marketplaceId);

// The first `limit` characters of a UTF-8 text.
std::string CutToCharacters(std::string_view text, size_t limit);

}  // namespace sandbox
