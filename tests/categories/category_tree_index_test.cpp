// The category tree as the dialog walks it downwards.
#include "categories/category_tree_index.h"

#include <gtest/gtest.h>

#include "../search/qstring_printer.h"

namespace {

// Collects each node's Name in the order the index returned them, so a whole level can be compared
// with one QStringList.
QStringList Names(const std::vector<TCategoryNodeInfo>& nodes) {
  QStringList names;
  for (const TCategoryNodeInfo& node : nodes) names << node.Name;
  return names;
}

// The top-level rows in this table are the ones whose parent id equals their own id; Reifen
// (parent 1, id 5) must stay out of the result.
TEST(CategoryTreeIndex, TopLevelIsSortedWithoutRegardToCaseAndUmlautsBesideTheirLetters) {
  TCategoryTable table;
  table.Append({"4", "4", "Zubehör", "Y", 1});
  table.Append({"1", "1", "auto", "N", 1});
  table.Append({"2", "2", "Ägypten", "N", 1});
  table.Append({"3", "3", "Bücher", "Y", 1});
  table.Append({"5", "1", "Reifen", "Y", 2});
  const TCategoryTreeIndex index(table);
  // Ägypten comes before auto, so Ä is sorted with A rather than after Z. The lower-case auto
  // falls between capitalised names, so case plays no part.
  EXPECT_EQ(Names(index.TopLevel()), QStringList({"Ägypten", "auto", "Bücher", "Zubehör"}));
}

TEST(CategoryTreeIndex, ChildrenOfACategoryAreItsRowsWithThatParentSorted) {
  TCategoryTable table;
  table.Append({"10", "10", "Sammeln", "N", 1});
  table.Append({"12", "10", "Münzen", "N", 2});
  table.Append({"11", "10", "Briefmarken", "Y", 2});
  table.Append({"20", "20", "Bücher", "Y", 1});
  table.Append({"121", "12", "Euro", "Y", 3});
  const TCategoryTreeIndex index(table);
  const std::vector<TCategoryNodeInfo> children = index.Children(10);
  ASSERT_EQ(Names(children), QStringList({"Briefmarken", "Münzen"}));  // not Sammeln itself
  EXPECT_EQ(children[0].Id, 11);
  // The leaf flag "Y" gives HasChildren false and "N" gives true: Briefmarken is "Y" and Münzen is
  // "N".
  EXPECT_FALSE(children[0].HasChildren);
  EXPECT_EQ(children[1].Id, 12);
  EXPECT_TRUE(children[1].HasChildren);
  EXPECT_EQ(Names(index.Children(12)), QStringList({"Euro"}));
  EXPECT_TRUE(index.Children(121).empty());
  EXPECT_TRUE(index.Children(999).empty());
}

TEST(CategoryTreeIndex, IdsAreComparedAsIntegers) {
  TCategoryTable table;
  table.Append({"7", "7", "Oben", "N", 1});
  // The parent text "007" must match the integer id 7. Ohne Eltern has an empty parent id.
  table.Append({"8", "007", "Unten", "Y", 2});
  table.Append({"9", "", "Ohne Eltern", "Y", 2});
  const TCategoryTreeIndex index(table);
  EXPECT_EQ(Names(index.Children(7)), QStringList({"Unten"}));
  EXPECT_TRUE(index.Children(0).empty());  // a missing parent id is no parent 0
}

TEST(CategoryTreeIndex, LeafFlagIsReadWithoutRegardToCase) {
  TCategoryTable table;
  table.Append({"1", "1", "Groß", "n", 1});
  table.Append({"2", "2", "Klein", "y", 1});
  // TopLevel is sorted by name, so Groß (flag "n") comes first and Klein (flag "y") comes second.
  const std::vector<TCategoryNodeInfo> top = TCategoryTreeIndex(table).TopLevel();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_TRUE(top[0].HasChildren);
  EXPECT_FALSE(top[1].HasChildren);
}

}  // namespace
