// eBay's Taxonomy API over the sandbox's category tree, for callers with an application access
// token: GET /commerce/taxonomy/v1/get_default_category_tree_id?marketplace_id=EBAY_DE answers the
// tree's id (eBay's site id of the marketplace, "77") and version; GET
// /commerce/taxonomy/v1/category_tree/77 the whole tree as eBay's CategoryTree, a root node at
// level 0 whose children are the top-level categories. Every marketplace shares the one tree.
#pragma once

#include <httplib.h>

#include "sandbox/category_tree.h"
#include "sandbox/service/answer.h"
#include "sandbox/service/token_issuer.h"

namespace sandbox {

inline constexpr const char* kTaxonomyTreeIdPath = "/commerce/taxonomy/v1/get_default_category_tree_id";
inline constexpr const char* kTaxonomyTreePattern = R"(/commerce/taxonomy/v1/category_tree/([^/]*))";

class TaxonomyEndpoint {
 public:
  TaxonomyEndpoint(const CategoryTree& tree, const TokenIssuer& tokens) : tree_(tree), tokens_(tokens) {}

  // Without a valid token: 401 and eBay's 1001. An unknown marketplace: 400 and 62004.
  Answer TreeId(const httplib::Request& request, UtcMillis now) const;
  // The tree the path names (its first match); an unknown id: 404 and 62005.
  Answer Tree(const httplib::Request& request, UtcMillis now) const;

 private:
  const CategoryTree& tree_;
  const TokenIssuer& tokens_;
};

}  // namespace sandbox
