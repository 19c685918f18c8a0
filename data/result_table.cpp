/*
 * Stores the result rows in a map keyed by Nr, so duplicate checks, lookups and the walk in Nr
 * order all share one index.
 */
#include "data/result_table.h"

#include <utility>

bool TResultTable::Insert(TResultRow row) {
  CutToWidths(row);
  const auto at = FRows.lower_bound(row.Nr);
  if (at != FRows.end() && at->first == row.Nr) return false;
  // The key is copied before row is moved, because moving row may empty row.Nr before the key is
  // built.
  std::string nr = row.Nr;
  FRows.emplace_hint(at, std::move(nr), std::move(row));
  return true;
}

const TResultRow* TResultTable::Locate(const std::string& nr) const {
  const auto it = FRows.find(nr);
  return it == FRows.end() ? nullptr : &it->second;
}

TResultRow* TResultTable::LocateForEdit(const std::string& nr) {
  const auto it = FRows.find(nr);
  return it == FRows.end() ? nullptr : &it->second;
}

std::optional<double> TResultTable::CountDown(const TResultRow& row, platform::TDateTime nowLocal) {
  if (!row.EndTime) return std::nullopt;
  return *row.EndTime - nowLocal;
}
