// The category tree of the sandbox marketplace, as GetCategories returns it, with the lookups the
// search needs ("this category including its descendants").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sandbox/utc_time.h"

namespace sandbox {

struct Category {
  int64_t CategoryId = 0;
  int64_t ParentId = 0;  // a top-level category carries its own id
  std::string Name;
  int Level = 1;     // 1 for top-level categories
  bool Leaf = true;  // no subcategories
};

// Positions of a category and of its descendants in a pre-order walk of the tree: a category lies
// in the subtree of another when its rank falls into that one's range.
struct RankRange {
  uint32_t First = 0;
  uint32_t End = 0;  // one past the last descendant
  bool Contains(uint32_t rank) const { return rank >= First && rank < End; }
};

class CategoryTree {
 public:
  CategoryTree() = default;
  // Categories in any order; every parent must be among them and every category must lead up to a
  // top-level one. Levels and leaf flags are computed from the links (the given ones are ignored).
  // Throws std::invalid_argument when the links do not form a tree.
  CategoryTree(std::vector<Category> categories, UtcMillis updateTime, int version);

  const std::vector<Category>& Categories() const { return categories_; }
  UtcMillis UpdateTime() const { return updateTime_; }
  int Version() const { return version_; }

  const Category* Find(int64_t categoryId) const;
  const Category& TopLevelOf(const Category& category) const;
  // The category itself and all categories below it, in pre-order; empty for an unknown id.
  std::vector<int64_t> DescendantsOf(int64_t categoryId) const;
  bool IsWithin(int64_t categoryId, int64_t ancestorId) const;

  std::optional<uint32_t> RankOf(int64_t categoryId) const;
  std::optional<RankRange> SubtreeOf(int64_t categoryId) const;

 private:
  void Link();
  void NumberSubtrees();

  std::vector<Category> categories_;
  UtcMillis updateTime_ = 0;
  int version_ = 0;
  std::unordered_map<int64_t, uint32_t> positionOf_;
  std::vector<std::vector<uint32_t>> children_;
  std::vector<uint32_t> rank_;        // by position
  std::vector<uint32_t> subtreeEnd_;  // by position
  std::vector<uint32_t> positionByRank_;
};

}  // namespace sandbox
