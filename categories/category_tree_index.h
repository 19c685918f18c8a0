// The category tree as the category dialog walks it downwards: the top-level categories and the
// children of every category, indexed once per stored tree so that expanding a node costs no walk
// over the whole table. Ids are compared as integers here.
#pragma once

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/category_table.h"

struct TCategoryNodeInfo {
  int Id = 0;
  QString Name;
  bool HasChildren = false;  // LeafCategory is "N": the node gets an expand button
};

class TCategoryTreeIndex {
 public:
  TCategoryTreeIndex() = default;
  // Indexes the table's rows. The table must outlive the index, and a changed table needs a new
  // index: build one for every stored tree.
  explicit TCategoryTreeIndex(const TCategoryTable& table);

  // The categories of level 1, sorted by name.
  std::vector<TCategoryNodeInfo> TopLevel() const;
  // The categories whose parent id equals `parentId` (a top-level category is not its own child),
  // sorted by name.
  std::vector<TCategoryNodeInfo> Children(int parentId) const;

 private:
  struct TRange {
    uint32_t First = 0;
    uint32_t Count = 0;
  };
  std::vector<TCategoryNodeInfo> Nodes(const uint32_t* first, size_t count) const;

  const TCategoryTable* FTable = nullptr;
  std::vector<uint32_t> FTopLevel;  // rows of level 1
  std::vector<uint32_t> FChildRows;  // rows grouped by parent, in table order within a group
  std::unordered_map<int, TRange> FChildren;  // parent id -> its group in FChildRows
};

// Names in German alphabetical order without regard to case: umlauts beside their base letters.
void SortCategoryNodes(std::vector<TCategoryNodeInfo>& nodes);
