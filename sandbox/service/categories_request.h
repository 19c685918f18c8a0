// A GetCategories request document, read with the kit's request class.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

struct CategoriesRequest {
  std::string Token;           // RequesterCredentials/eBayAuthToken; empty when the body has none
  std::string CategorySiteId;  // empty when the request leaves it out
  bool ReturnAll = false;      // DetailLevel ReturnAll: the whole tree
};

// Nothing when the document is not well-formed.
std::optional<CategoriesRequest> ReadCategoriesRequest(std::string_view document);

}  // namespace sandbox
