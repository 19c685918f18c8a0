// The sandbox's whole data: one category tree and, per marketplace, a listing catalogue that is
// built on first use. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // New listings per hour and marketplace after the start (0: none), so that a search agent
  // finds something new over time; they are added when a request asks for the marketplace.
  int NewListingsPerHour = 0;
};

class Catalogue {
 public:
  explicit Catalogue(const CatalogueOptions& options);

  const CatalogueOptions& Options() const { return options_; }
  const CategoryTree& Categories() const { return tree_; }

  // The listings of a marketplace (Global ID compared without regard to case), built on the first
  // request; nullptr for a marketplace the sandbox does not serve.
  // With NewListingsPerHour, the listings due by `now` are added first.
  const MarketplaceListings* ForSite(std::string_view globalId) const;
  const MarketplaceListings* ForSite(std::string_view globalId, UtcMillis now) const;

  // Adds one listing per title to the marketplace, started at `now` and running for 7 days, each
  // a copy of an existing offer (seller, category, price) under a new item number. Returns the
  // new item numbers; none for a marketplace the sandbox does not serve.
  std::vector<std::string> AddListings(std::string_view globalId, const std::vector<std::string>& titles, UtcMillis now);

 private:
  struct Site {
    std::unique_ptr<MarketplaceListings> Current;
    // Earlier states, still read by requests that began before an addition; freed after a while.
    std::vector<std::pair<UtcMillis, std::unique_ptr<MarketplaceListings>>> Retired;
    int AddedByRate = 0;
  };
  Site& SiteOf(const Marketplace& site) const;  // needs mutex_
  std::vector<std::string> AddLocked(Site& site, const std::vector<std::string>& titles, UtcMillis now) const;

  CatalogueOptions options_;
  CategoryTree tree_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, Site, std::less<>> sites_;
};

}  // namespace sandbox
