/*
 * Indexes a flat list of categories as a tree. Link maps each id to its position and records each
 * category's children. NumberSubtrees then walks from every self-parented root in pre-order,
 * recomputing Level and Leaf and giving each category a rank plus the rank one past its last
 * descendant. Those ranks turn subtree questions into range checks: DescendantsOf reads a
 * contiguous run of positionByRank_, and IsWithin tests one rank against a range. Both steps throw
 * std::invalid_argument on bad links, so a constructed tree has unique ids and every category
 * reachable from a root.
 */
#include "sandbox/category_tree.h"

#include <stdexcept>

namespace sandbox {

CategoryTree::CategoryTree(std::vector<Category> categories, UtcMillis updateTime, int version)
    : categories_(std::move(categories)), updateTime_(updateTime), version_(version) {
  // NumberSubtrees walks children_, which Link builds, so the order of these two calls matters.
  Link();
  NumberSubtrees();
}

void CategoryTree::Link() {
  positionOf_.reserve(categories_.size());
  for (uint32_t pos = 0; pos < categories_.size(); ++pos)
    if (!positionOf_.emplace(categories_[pos].CategoryId, pos).second)
      throw std::invalid_argument("duplicate category id " +
                                  std::to_string(categories_[pos].CategoryId));
  children_.assign(categories_.size(), {});
  for (uint32_t pos = 0; pos < categories_.size(); ++pos) {
    const Category& c = categories_[pos];
    // A category that is its own parent is a top-level one and has no parent to link.
    if (c.ParentId == c.CategoryId) continue;
    const auto parent = positionOf_.find(c.ParentId);
    if (parent == positionOf_.end())
      throw std::invalid_argument("category " + std::to_string(c.CategoryId) +
                                  " names a missing parent");
    // Children keep their input order, which fixes the order of the pre-order ranks.
    children_[parent->second].push_back(pos);
  }
}

// Walks the tree from its top-level categories in pre-order, setting levels and leaf flags and
// numbering every category with its rank and the end of its subtree.
void CategoryTree::NumberSubtrees() {
  const auto count = static_cast<uint32_t>(categories_.size());
  rank_.assign(count, 0);
  subtreeEnd_.assign(count, 0);
  positionByRank_.clear();
  positionByRank_.reserve(count);
  // An explicit stack walks deep chains without recursion.
  struct Step {
    uint32_t pos;
    size_t nextChild;
  };
  std::vector<Step> stack;
  for (uint32_t root = 0; root < count; ++root) {
    if (categories_[root].ParentId != categories_[root].CategoryId) continue;
    categories_[root].Level = 1;
    stack.push_back({root, 0});
    rank_[root] = static_cast<uint32_t>(positionByRank_.size());
    positionByRank_.push_back(root);
    while (!stack.empty()) {
      Step& step = stack.back();
      const auto& kids = children_[step.pos];
      categories_[step.pos].Leaf = kids.empty();
      if (step.nextChild == kids.size()) {
        // All descendants are numbered by now. For example, root A with children B and C gets
        // ranks A0, B1, C2, and the ends come out as B2, C3, A3, so A's range is [0, 3).
        subtreeEnd_[step.pos] = static_cast<uint32_t>(positionByRank_.size());
        stack.pop_back();
        continue;
      }
      // step refers into stack; it is advanced before push_back, which may reallocate and would
      // invalidate it.
      const uint32_t child = kids[step.nextChild++];
      categories_[child].Level = categories_[step.pos].Level + 1;
      rank_[child] = static_cast<uint32_t>(positionByRank_.size());
      positionByRank_.push_back(child);
      stack.push_back({child, 0});
    }
  }
  // Categories in a parent cycle, or hanging below one, are never reached from a root, so fewer
  // than count get ranks.
  if (positionByRank_.size() != count)
    throw std::invalid_argument("some categories do not lead up to a top-level category");
}

const Category* CategoryTree::Find(int64_t categoryId) const {
  const auto it = positionOf_.find(categoryId);
  return it == positionOf_.end() ? nullptr : &categories_[it->second];
}

const Category& CategoryTree::TopLevelOf(const Category& category) const {
  const Category* current = &category;
  while (current->ParentId != current->CategoryId) current = Find(current->ParentId);
  return *current;
}

std::vector<int64_t> CategoryTree::DescendantsOf(int64_t categoryId) const {
  std::vector<int64_t> ids;
  const auto range = SubtreeOf(categoryId);
  if (!range) return ids;
  ids.reserve(range->End - range->First);
  for (uint32_t r = range->First; r < range->End; ++r)
    ids.push_back(categories_[positionByRank_[r]].CategoryId);
  return ids;
}

bool CategoryTree::IsWithin(int64_t categoryId, int64_t ancestorId) const {
  const auto rank = RankOf(categoryId);
  const auto range = SubtreeOf(ancestorId);
  // A category counts as within itself, and an unknown id on either side gives false.
  return rank && range && range->Contains(*rank);
}

std::optional<uint32_t> CategoryTree::RankOf(int64_t categoryId) const {
  const auto it = positionOf_.find(categoryId);
  if (it == positionOf_.end()) return std::nullopt;
  return rank_[it->second];
}

std::optional<RankRange> CategoryTree::SubtreeOf(int64_t categoryId) const {
  const auto it = positionOf_.find(categoryId);
  if (it == positionOf_.end()) return std::nullopt;
  return RankRange{rank_[it->second], subtreeEnd_[it->second]};
}

}  // namespace sandbox
