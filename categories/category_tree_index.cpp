/*
 * Indexes a category table once so that the top level and the children of any parent are found
 * without a scan. The constructor collects the level-1 rows and groups the child rows by parent id
 * into one flat vector, with a map from each parent id to the start and length of its group.
 * TopLevel and Children turn such a run of row numbers into node infos through Nodes, which reads
 * id, name and leaf flag from the table and sorts by name. The index keeps a pointer to the table,
 * so the table's rows must stay as they were while it is used.
 */
#include "categories/category_tree_index.h"

#include <QCollator>
#include <algorithm>
#include <charconv>

namespace {

// The id as an integer; texts that are no integer give no id.
bool IdValue(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars must consume the whole text, so "12a" or an empty text gives no id, and so does a
  // number outside the range of int.
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// The parent whose child the row is, when it has one.
bool ParentOf(const TCategoryRow& row, int& parentId) {
  int id = 0;
  // A row that names itself as parent, as a top-level row does, is no child; a row with a
  // non-numeric id or parent id is left out as well.
  return IdValue(row.CategoryId, id) && IdValue(row.ParentId, parentId) && parentId != id;
}

// Only "N" or "n" means subcategories; "Y", an empty text or anything else makes the node a leaf.
bool HasChildren(const std::string& leafCategory) { return leafCategory == "N" || leafCategory == "n"; }

}  // namespace

TCategoryTreeIndex::TCategoryTreeIndex(const TCategoryTable& table) : FTable(&table) {
  const std::vector<TCategoryRow>& rows = table.Rows();
  // Two passes: count the children of every parent, then put each group in one stretch.
  std::vector<int> parents(rows.size());
  std::vector<bool> isChild(rows.size());
  FChildren.reserve(rows.size() / 4);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].CategoryLevel == 1) FTopLevel.push_back(static_cast<uint32_t>(i));
    if (!ParentOf(rows[i], parents[i])) continue;
    isChild[i] = true;
    // operator[] creates the parent's entry the first time it is met, so only parents with at
    // least one child get a range.
    ++FChildren[parents[i]].Count;
  }
  uint32_t next = 0;
  // Gives each group its start in map order: counts 3, 2 and 4 give starts 0, 3 and 5 and a total
  // of 9. Count is reset so that the next pass can use it as the fill position.
  for (auto& [parent, range] : FChildren) {
    range.First = next;
    next += range.Count;
    range.Count = 0;
  }
  FChildRows.resize(next);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!isChild[i]) continue;
    TRange& range = FChildren[parents[i]];
    // Rows land in table order within their group, and after this pass every Count is back at its
    // total.
    FChildRows[range.First + range.Count++] = static_cast<uint32_t>(i);
  }
}

std::vector<TCategoryNodeInfo> TCategoryTreeIndex::TopLevel() const { return Nodes(FTopLevel.data(), FTopLevel.size()); }

std::vector<TCategoryNodeInfo> TCategoryTreeIndex::Children(int parentId) const {
  const auto it = FChildren.find(parentId);
  if (it == FChildren.end()) return {};
  return Nodes(FChildRows.data() + it->second.First, it->second.Count);
}

std::vector<TCategoryNodeInfo> TCategoryTreeIndex::Nodes(const uint32_t* first, size_t count) const {
  std::vector<TCategoryNodeInfo> nodes;
  nodes.reserve(count);
  for (const uint32_t* row = first; row != first + count; ++row) {
    const TCategoryRow& r = FTable->Rows()[*row];
    int id = 0;
    // A non-numeric id leaves 0 here.
    IdValue(r.CategoryId, id);
    nodes.push_back({id, QString::fromStdString(r.Name), HasChildren(r.LeafCategory)});
  }
  SortCategoryNodes(nodes);
  return nodes;
}

void SortCategoryNodes(std::vector<TCategoryNodeInfo>& nodes) {
  // The program speaks German whatever the system's locale is.
  QCollator collator(QLocale(QLocale::German, QLocale::Germany));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<std::pair<QCollatorSortKey, size_t>> keys;
  keys.reserve(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) keys.emplace_back(collator.sortKey(nodes[i].Name), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  std::vector<TCategoryNodeInfo> sorted;
  sorted.reserve(nodes.size());
  for (const auto& key : keys) sorted.push_back(std::move(nodes[key.second]));
  nodes = std::move(sorted);
}
