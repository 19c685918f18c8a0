// Builds a category tree of plausible German names from a seed.
#pragma once

#include <cstdint>

#include "sandbox/category_tree.h"

namespace sandbox {

constexpr int kMaxCategoryLevel = 6;
constexpr int kMaxCategoryCount = 40000;

struct CategoryTreeOptions {
  uint64_t Seed = 1;
  int Count = 2000;          // clamped to 1 .. kMaxCategoryCount
  UtcMillis UpdateTime = 0;  // 0: a time derived from the seed
  int Version = 0;           // 0: a version derived from the seed
};

// The same options always give the same tree. Top-level categories come from the topics, the
// second level from their groups, deeper levels from products, brands and general facets.
CategoryTree GenerateCategoryTree(const CategoryTreeOptions& options);

}  // namespace sandbox
