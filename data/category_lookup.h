// The category names and paths of the result rows, looked up in the category cache.
#pragma once

#include <string>

#include "data/category_table.h"
#include "search/result_ingestion.h"

class TCategoryTableLookup : public TCategoryLookup {
 public:
  // `table` must outlive the lookup; a refresh that replaces its rows is seen at once.
  explicit TCategoryTableLookup(const TCategoryTable& table) : FTable(table) {}
  // The cache finds ids without regard to case; the result rows take only the exact id.
  bool Find(const std::string& categoryId, std::string& name, std::string& path) const override;

 private:
  const TCategoryTable& FTable;
};
