// The entries of the mask's category box: "Alle" first, then the top-level categories.
#pragma once

#include <QString>
#include <vector>

#include "data/category_table.h"

struct TCategoryBoxItem {
  QString Name;
  int Id = 0;  // 0 for "Alle"
};

// "Alle" with 0, then the names of the level-1 categories sorted without regard to case, each
// with its id as a number.
std::vector<TCategoryBoxItem> FillCbxCategories(const TCategoryTable& categories);
