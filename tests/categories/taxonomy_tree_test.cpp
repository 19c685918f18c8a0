// eBay's Taxonomy answers read into the category cache's rows: a hand-written tree in eBay's shape.
#include <gtest/gtest.h>

#include "categories/taxonomy_tree.h"

namespace {

// ReadTaxonomyTreeId takes the id and version strings from a tree-id answer. An answer without
// categoryTreeId, or one that is not JSON, makes it return false.
TEST(TaxonomyTree, ReadsTheDefaultTreeIdAndVersion) {
  TTaxonomyTreeId tree;
  std::string error;
  ASSERT_TRUE(ReadTaxonomyTreeId(R"({"categoryTreeId":"77","categoryTreeVersion":"129"})", tree, error)) << error;
  EXPECT_EQ(tree.Id, "77");
  EXPECT_EQ(tree.Version, "129");
  EXPECT_FALSE(ReadTaxonomyTreeId(R"({"categoryTreeVersion":"129"})", tree, error));
  EXPECT_FALSE(ReadTaxonomyTreeId("<html/>", tree, error));
  // After the two failed reads, the values from the first successful read must still be there.
  EXPECT_EQ(tree.Id, "77") << "a failed read changes nothing";
}

TEST(TaxonomyTree, NodesBelowTheRootBecomeRowsDepthFirst) {
  // The root node (id 0) has two children. The first child holds one leaf; the second child is a
  // leaf itself.
  const std::string body = R"({"categoryTreeId":"77","categoryTreeVersion":"129",)"
                           R"("applicableMarketplaceIds":["EBAY_DE"],"rootCategoryNode":{)"
                           R"("category":{"categoryId":"0","categoryName":"Root"},"categoryTreeNodeLevel":0,)"
                           R"("childCategoryTreeNodes":[)"
                           R"({"category":{"categoryId":"20081","categoryName":"Antiquitäten & Kunst"},)"
                           R"("categoryTreeNodeLevel":1,"childCategoryTreeNodes":[)"
                           R"({"category":{"categoryId":"37903","categoryName":"Antiquarische Bücher"},)"
                           R"("categoryTreeNodeLevel":2,"leafCategoryTreeNode":true}]},)"
                           R"({"category":{"categoryId":"625","categoryName":"Foto & Camcorder"},)"
                           R"("categoryTreeNodeLevel":1,"leafCategoryTreeNode":true}]}})";
  TCategoryTable rows;
  std::string version, error;
  ASSERT_TRUE(ReadTaxonomyTree(body, rows, version, error)) << error;
  EXPECT_EQ(version, "129");
  // Only the nodes below the root become rows. In depth-first order they are 20081, its child
  // 37903, then 625.
  ASSERT_EQ(rows.Count(), 3u);
  const auto& r = rows.Rows();
  EXPECT_EQ(r[0].CategoryId, "20081");
  EXPECT_EQ(r[0].ParentId, "20081") << "a top-level category is its own parent";
  EXPECT_EQ(r[0].Name, "Antiquitäten & Kunst");
  EXPECT_EQ(r[0].CategoryLevel, 1);
  // A node without leafCategoryTreeNode true is stored with the flag "N"; the leaf nodes get "Y".
  EXPECT_EQ(r[0].LeafCategory, "N");
  EXPECT_EQ(r[1].CategoryId, "37903");
  EXPECT_EQ(r[1].ParentId, "20081");
  EXPECT_EQ(r[1].CategoryLevel, 2);
  EXPECT_EQ(r[1].LeafCategory, "Y");
  EXPECT_EQ(r[2].CategoryId, "625");
  EXPECT_EQ(r[2].LeafCategory, "Y");
}

// Each malformed answer below must return false and leave both the single existing row and the
// version "5" untouched.
TEST(TaxonomyTree, AnUnreadableTreeLeavesTheRowsAlone) {
  TCategoryTable rows;
  rows.Append({"1", "1", "Alt", "Y", 1});
  std::string version = "5", error;
  // The answer has a version but no rootCategoryNode at all.
  EXPECT_FALSE(ReadTaxonomyTree(R"({"categoryTreeVersion":"6"})", rows, version, error));
  // Here childCategoryTreeNodes is an object where an array is expected.
  EXPECT_FALSE(ReadTaxonomyTree(R"({"rootCategoryNode":{"childCategoryTreeNodes":{"x":1}}})", rows, version, error));
  EXPECT_FALSE(ReadTaxonomyTree(R"({"rootCategoryNode":{"childCategoryTreeNodes":[{"category":{"categoryName":"X"}}]}})",
                                rows, version, error))
      << "a category without id";
  // The root value is a run of forty opening brackets that are never closed, so the input is both
  // deeply nested and cut off.
  EXPECT_FALSE(ReadTaxonomyTree("{\"rootCategoryNode\":" + std::string(40, '[') , rows, version, error));
  EXPECT_EQ(rows.Count(), 1u);
  EXPECT_EQ(version, "5");
}

}  // namespace
