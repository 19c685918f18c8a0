// The components a search runs its calls on side by side: the data module's own component of the
// service first, then more of the same kind, made on first use and kept for the next searches.
// They all use the data module's session and the first component's transport settings; Browse
// components share one application token.
#pragma once

#include <memory>
#include <vector>

#include "data/dm_database.h"

class TSearchComponents {
 public:
  explicit TSearchComponents(TDMDB& dm) : FDM(dm) {}
  TSearchComponents(const TSearchComponents&) = delete;
  TSearchComponents& operator=(const TSearchComponents&) = delete;

  // `count` components (at least one) of the service.
  std::vector<TeBay*> Finding(int count);
  std::vector<TeBay*> Browse(int count);

 private:
  void Configure(TeBay& extra, TeBay& first);

  TDMDB& FDM;
  std::vector<std::unique_ptr<TeBayFinding>> FFinding;
  std::vector<std::unique_ptr<TeBayBrowse>> FBrowse;
};
