/*
 * Checks the category tree generator and the tree built from explicit parent links. The same seed
 * must reproduce the tree exactly and another seed must change it. A parameterised suite checks
 * the shape rules across tree sizes, including sizes that get clamped. Large trees must reach all
 * six levels and carry the expected top-level names. The constructor that takes links must
 * recompute levels and leaf flags itself and throw std::invalid_argument when the links do not
 * form a tree.
 */
#include "sandbox/category_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "sandbox/category_generator.h"
#include "tests/sandbox/tiny_catalogue.h"

namespace sandbox {
namespace {

// Update time, version and every category field are compared at the same position. The same
// categories in another order therefore count as a different tree.
bool SameTree(const CategoryTree& a, const CategoryTree& b) {
  if (a.Categories().size() != b.Categories().size() || a.UpdateTime() != b.UpdateTime() ||
      a.Version() != b.Version())
    return false;
  for (size_t i = 0; i < a.Categories().size(); ++i) {
    const Category& x = a.Categories()[i];
    const Category& y = b.Categories()[i];
    if (x.CategoryId != y.CategoryId || x.ParentId != y.ParentId || x.Name != y.Name ||
        x.Level != y.Level || x.Leaf != y.Leaf)
      return false;
  }
  return true;
}

TEST(CategoryGeneratorTest, SameSeedSameTreeOtherSeedOtherTree) {
  // The second field is the number of categories requested, as the clamped size check in
  // FollowsTheTreeRules shows.
  const CategoryTree a = GenerateCategoryTree({42, 2000});
  EXPECT_TRUE(SameTree(a, GenerateCategoryTree({42, 2000})));
  EXPECT_FALSE(SameTree(a, GenerateCategoryTree({43, 2000})));
}

class CategoryShapeTest : public ::testing::TestWithParam<int> {};

// Parents exist and come first, top-level categories are their own parents on level 1, every
// other level is its parent's plus one and at most six, leaf flags match the children, ids are
// unique and siblings are named differently.
TEST_P(CategoryShapeTest, FollowsTheTreeRules) {
  const int count = GetParam();
  const CategoryTree tree = GenerateCategoryTree({7, count});
  // The requested count is clamped into the range from 1 to kMaxCategoryCount. For example,
  // parameter 0 gives clamp(0, 1, max) = 1, a tree of one category.
  ASSERT_EQ(static_cast<int>(tree.Categories().size()), std::clamp(count, 1, kMaxCategoryCount));
  std::map<int64_t, const Category*> seen;
  std::set<int64_t> parents;
  std::set<std::pair<int64_t, std::string>> siblingNames;
  for (const Category& c : tree.Categories()) {
    ASSERT_FALSE(c.Name.empty());
    EXPECT_TRUE(seen.emplace(c.CategoryId, &c).second) << "duplicate id " << c.CategoryId;
    // The key pairs the parent with the name, so equal names are allowed under different parents.
    EXPECT_TRUE(siblingNames.emplace(c.ParentId, c.Name).second) << c.Name;
    EXPECT_LE(c.Level, kMaxCategoryLevel);
    // A category that is its own parent is top-level. It has no earlier parent to look up, so the
    // loop skips the remaining checks for it.
    if (c.ParentId == c.CategoryId) {
      EXPECT_EQ(c.Level, 1) << c.Name;
      continue;
    }
    const auto parent = seen.find(c.ParentId);
    // seen holds only categories already visited, so a missing parent is either listed later or
    // absent altogether.
    ASSERT_NE(parent, seen.end()) << c.Name << " comes before its parent";
    EXPECT_EQ(c.Level, parent->second->Level + 1) << c.Name;
    parents.insert(c.ParentId);
  }
  // A category must be a leaf exactly when no other category names it as parent.
  for (const Category& c : tree.Categories())
    EXPECT_EQ(c.Leaf, !parents.contains(c.CategoryId)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CategoryShapeTest,
                         ::testing::Values(0, 1, 30, 31, 2000, 40000, 50000),
                         [](const auto& info) { return "Categories" + std::to_string(info.param); });

TEST(CategoryGeneratorTest, LargeTreesUseAllSixLevelsAndGermanTopLevelNames) {
  const CategoryTree tree = GenerateCategoryTree({1, 40000});
  std::set<int> levels;
  std::set<std::string> topLevel;
  for (const Category& c : tree.Categories()) {
    levels.insert(c.Level);
    if (c.Level == 1) topLevel.insert(c.Name);
  }
  EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5, 6}));
  for (const char* name :
       {"Elektronik", "Computer", "Handys", "Mode", "Sammeln & Seltenes", "Auto & Motorrad: Teile",
        "Haus & Garten", "Spielzeug", "Bücher", "Musik", "Sport", "Uhren & Schmuck", "Baby",
        "Beauty & Gesundheit", "Heimwerker", "Büro & Schreibwaren"})
    EXPECT_TRUE(topLevel.contains(name)) << name;
}

TEST(CategoryGeneratorTest, KeepsGivenUpdateTimeAndVersion) {
  const UtcMillis time = MakeUtc(2025, 2, 3, 4, 5, 6);
  const CategoryTree tree = GenerateCategoryTree({1, 100, time, 117});
  EXPECT_EQ(tree.UpdateTime(), time);
  EXPECT_EQ(tree.Version(), 117);
  // Without an explicit update time, the generator still sets a nonzero one.
  EXPECT_NE(GenerateCategoryTree({1, 100}).UpdateTime(), 0);
}

TEST(CategoryTreeTest, DescendantsIncludeTheCategoryAndEverythingBelow) {
  using namespace testing;
  const CategoryTree tree = TinyTree();
  const auto below = [&](int64_t id) {
    // DescendantsOf includes the category itself, and for an unknown id such as 999 it returns
    // nothing.
    const auto ids = tree.DescendantsOf(id);
    return std::set<int64_t>(ids.begin(), ids.end());
  };
  EXPECT_EQ(below(kElektronik),
            (std::set<int64_t>{kElektronik, kHandys, kSmartphones, kLadekabel, kTv}));
  EXPECT_EQ(below(kHandys), (std::set<int64_t>{kHandys, kSmartphones, kLadekabel}));
  EXPECT_EQ(below(kTv), (std::set<int64_t>{kTv}));
  EXPECT_TRUE(below(999).empty());
  // IsWithin(a, b) holds when a lies at or below b, and it is not symmetric.
  EXPECT_TRUE(tree.IsWithin(kLadekabel, kElektronik));
  EXPECT_FALSE(tree.IsWithin(kElektronik, kLadekabel));
  EXPECT_FALSE(tree.IsWithin(kFiguren, kElektronik));
}

TEST(CategoryTreeTest, GeneratedDescendantsFollowTheParentLinks) {
  const CategoryTree tree = GenerateCategoryTree({5, 3000});
  for (const Category& top : tree.Categories()) {
    if (top.Level != 1) continue;
    size_t below = 0;
    for (const Category& c : tree.Categories())
      if (&tree.TopLevelOf(c) == &top) ++below;
    EXPECT_EQ(tree.DescendantsOf(top.CategoryId).size(), below) << top.Name;
  }
}

TEST(CategoryTreeTest, ComputesLevelsAndLeafFlagsFromTheLinks) {
  // Children listed before their parents, levels and flags given wrongly.
  const CategoryTree tree({{3, 2, "C", 9, false}, {2, 1, "B", 9, true}, {1, 1, "A", 9, true}}, 0,
                          1);
  EXPECT_EQ(tree.Find(1)->Level, 1);
  EXPECT_EQ(tree.Find(3)->Level, 3);
  EXPECT_FALSE(tree.Find(1)->Leaf);
  EXPECT_TRUE(tree.Find(3)->Leaf);
  EXPECT_EQ(tree.TopLevelOf(*tree.Find(3)).Name, "A");
}

TEST(CategoryTreeTest, RejectsLinksThatDoNotFormATree) {
  // The three rejected inputs are: parent 5 does not exist, id 1 appears twice, and 2 and 3 are
  // each other's parents.
  EXPECT_THROW(CategoryTree({{1, 1, "A"}, {2, 5, "B"}}, 0, 1), std::invalid_argument);  // no parent
  EXPECT_THROW(CategoryTree({{1, 1, "A"}, {1, 1, "A"}}, 0, 1), std::invalid_argument);  // twice
  EXPECT_THROW(CategoryTree({{1, 1, "A"}, {2, 3, "B"}, {3, 2, "C"}}, 0, 1),             // a cycle
               std::invalid_argument);
}

}  // namespace
}  // namespace sandbox
