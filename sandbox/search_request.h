// A findItemsAdvanced request as plain values, the way the XML layer hands it over.
#pragma once

#include <string>
#include <vector>

namespace sandbox {

struct ItemFilter {
  std::string Name;                 // "Seller", "MinPrice", ...
  std::vector<std::string> Values;  // texts as sent
};

struct SearchRequest {
  std::string Keywords;  // eBay keyword syntax; empty: no keyword restriction
  bool DescriptionSearch = false;
  std::vector<std::string> CategoryIds;  // decimal texts; a listing matches any of them
  std::string BuyerPostalCode;           // empty: none given
  std::vector<ItemFilter> ItemFilters;
  std::vector<std::string> OutputSelectors;  // "SellerInfo", "StoreInfo": for the response writer
  bool NewestFirst = false;  // sortOrder StartTimeNewest: latest start first
  int EntriesPerPage = 100;
  int PageNumber = 1;
};

}  // namespace sandbox
