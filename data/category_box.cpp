/*
 * Builds the box entries from the level-1 rows only, sorts them case-insensitively while keeping
 * table order among equal names, and inserts "Alle" after sorting so it always stays first.
 */
#include "data/category_box.h"

#include <algorithm>

std::vector<TCategoryBoxItem> FillCbxCategories(const TCategoryTable& categories) {
  std::vector<TCategoryBoxItem> items;
  for (const TCategoryRow& row : categories.Rows())
    if (row.CategoryLevel == 1)
      items.push_back({QString::fromStdString(row.Name), QString::fromStdString(row.CategoryId).toInt()});
  std::stable_sort(items.begin(), items.end(), [](const TCategoryBoxItem& a, const TCategoryBoxItem& b) {
    return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
  });
  items.insert(items.begin(), TCategoryBoxItem{QStringLiteral("Alle"), 0});
  return items;
}
