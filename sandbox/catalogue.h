// The sandbox's whole data: one category tree and, per marketplace, a listing catalogue that is
// built on first use. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "sandbox/category_tree.h"
#include "sandbox/marketplace_listings.h"

namespace sandbox {

struct CatalogueOptions {
  uint64_t Seed = 1;
  int CategoryCount = 2000;
  int ListingsPerMarketplace = 5000;
  // The listings' start and end times are set around this instant (the service passes its start
  // time); a search at a later instant no longer finds the listings that have ended by then.
  UtcMillis Now = 0;
  UtcMillis CategoryUpdateTime = 0;  // 0: a time derived from the seed
};

class Catalogue {
 public:
  explicit Catalogue(const CatalogueOptions& options);

  const CatalogueOptions& Options() const { return options_; }
  const CategoryTree& Categories() const { return tree_; }

  // The listings of a marketplace (Global ID compared without regard to case), built on the first
  // request; nullptr for a marketplace the sandbox does not serve.
  const MarketplaceListings* ForSite(std::string_view globalId) const;

 private:
  CatalogueOptions options_;
  CategoryTree tree_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::unique_ptr<MarketplaceListings>, std::less<>> sites_;
};

}  // namespace sandbox
