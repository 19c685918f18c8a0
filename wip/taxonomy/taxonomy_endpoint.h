// eBay's Taxonomy API over the sandbox's category tree, for callers with an application access
// token: GET /commerce/taxonomy/v1/get_default_category_tree_id?marketplace_id=EBAY_DE answers the
// tree's id (the marketplace's site id, "77") and version; GET /commerce/taxonomy/v1/category_tree/77
// the whole tree, root node first, as eBay's CategoryTree. Every marketplace shares the one tree.
#pragma once

#include <httplib.h>

#include "sandbox/category_tree.h"
#include "sandbox/service/answer.h"

namespace sandbox {

inline constexpr const char* kTaxonomyTreeIdPath = "/commerce/taxonomy/v1/get_default_category_tree_id";
inline constexpr const char* kTaxonomyTreePattern = R"(/commerce/taxonomy/v1/category_tree/([^/]*))";

Answer TaxonomyTreeId(const httplib::Request& request, const CategoryTree& tree);
// `treeId`: the path's id.
Answer TaxonomyTree(const std::string& treeId, const CategoryTree& tree);

}  // namespace sandbox
