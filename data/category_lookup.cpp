#include "data/category_lookup.h"

#include <vector>

#include "ebaykit/text_util.h"

namespace {

// The same path as TCategoryTable::GetCategoryPath, built from the row already found: the rows
// up to the top level, then their names joined by "/" in one go. A search asks this for every
// listing, so it spares the repeated lookup and the copies of the path at each level.
std::string PathOf(const TCategoryTable& table, const TCategoryRow& category) {
  std::vector<const TCategoryRow*> chain;
  chain.reserve(8);
  chain.push_back(&category);
  size_t length = category.Name.size();
  // Each step climbs one level, so more steps than rows can only mean a cycle.
  for (size_t steps = 1; steps <= table.Count(); ++steps) {
    const TCategoryRow* row = chain.back();
    if (xeno::SameText(row->ParentId, row->CategoryId)) break;
    const TCategoryRow* parent = table.Locate(row->ParentId);
    if (!parent) break;
    chain.push_back(parent);
    length += parent->Name.size() + 1;
  }
  // As the walk upwards joins them, a "/" follows a name only where a non-empty name lies below.
  size_t lowestNamed = 0;
  while (lowestNamed < chain.size() && chain[lowestNamed]->Name.empty()) ++lowestNamed;
  std::string path;
  path.reserve(length);
  for (size_t level = chain.size(); level-- > 0;) {
    path += chain[level]->Name;
    if (level > lowestNamed) path += '/';
  }
  return path;
}

}  // namespace

bool TCategoryTableLookup::Find(const std::string& categoryId, std::string& name, std::string& path) const {
  const TCategoryRow* row = FTable.Locate(categoryId);
  if (!row || row->CategoryId != categoryId) return false;
  name = row->Name;
  path = PathOf(FTable, *row);
  return true;
}
