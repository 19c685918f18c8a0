// eBay's Taxonomy answers read for the category cache: the default tree of a marketplace (its id
// and version) and a whole tree, whose nodes below the root become the cache's rows in the
// GetCategories shape (a top-level category is its own parent; level 1 at the top).
#pragma once

#include <string>

#include "data/category_table.h"

struct TTaxonomyTreeId {
  std::string Id;       // categoryTreeId, e.g. "77"
  std::string Version;  // categoryTreeVersion
};

// false for an answer without a tree id; `error` says why.
bool ReadTaxonomyTreeId(const std::string& body, TTaxonomyTreeId& tree, std::string& error);

// Reads the whole tree into `rows` (replaced only on success, depth first, parents before their
// children) and its version. A node without categoryId makes the whole answer unreadable.
bool ReadTaxonomyTree(const std::string& body, TCategoryTable& rows, std::string& version, std::string& error);
