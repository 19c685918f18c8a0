#include "data/category_table.h"

#include <algorithm>

#include "ebaykit/text_util.h"

std::string CutToCharacters(std::string_view text, size_t width) {
  return std::string(text.substr(0, xeno::Utf8PrefixBytes(text, width)));
}

void TCategoryTable::Append(TCategoryRow row) {
  row.CategoryId = CutToCharacters(row.CategoryId, kIdWidth);
  row.ParentId = CutToCharacters(row.ParentId, kIdWidth);
  row.Name = CutToCharacters(row.Name, kNameWidth);
  row.LeafCategory = CutToCharacters(row.LeafCategory, 1);
  const size_t index = FRows.size();
  FById.try_emplace(xeno::LowerCase(row.CategoryId), index);
  if (!xeno::SameText(row.ParentId, row.CategoryId)) FByParent.emplace(xeno::LowerCase(row.ParentId), index);
  FRows.push_back(std::move(row));
}

void TCategoryTable::Clear() {
  FRows.clear();
  FById.clear();
  FByParent.clear();
}

const TCategoryRow* TCategoryTable::Locate(std::string_view categoryId) const {
  const bool hasCapitals =
      std::any_of(categoryId.begin(), categoryId.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const auto it = hasCapitals ? FById.find(xeno::LowerCase(categoryId)) : FById.find(categoryId);
  return it == FById.end() ? nullptr : &FRows[it->second];
}

std::vector<const TCategoryRow*> TCategoryTable::Children(std::string_view parentId) const {
  std::vector<size_t> indexes;
  const auto [first, last] = FByParent.equal_range(xeno::LowerCase(parentId));
  for (auto it = first; it != last; ++it) indexes.push_back(it->second);
  std::sort(indexes.begin(), indexes.end());
  std::vector<const TCategoryRow*> rows;
  rows.reserve(indexes.size());
  for (size_t i : indexes) rows.push_back(&FRows[i]);
  return rows;
}

std::string TCategoryTable::GetCategoryPath(std::string_view categoryId) const {
  std::vector<const std::string*> names;  // from the category up to the top level
  std::string_view id = categoryId;
  // Each step climbs one level, so more steps than rows can only mean a cycle.
  for (size_t steps = 0; steps <= FRows.size(); ++steps) {
    const TCategoryRow* row = Locate(id);
    if (!row) break;
    names.push_back(&row->Name);
    if (xeno::SameText(row->ParentId, row->CategoryId)) break;
    id = row->ParentId;
  }
  // Names join in front of the path built so far; while that is still empty, a name starts it,
  // so empty names at the bottom drop out.
  size_t first = 0;
  while (first < names.size() && names[first]->empty()) ++first;
  std::string result;
  for (size_t i = names.size(); i > first; --i) {
    if (i != names.size()) result += '/';
    result += *names[i - 1];
  }
  return result;
}
