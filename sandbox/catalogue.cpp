#include "sandbox/catalogue.h"

#include "sandbox/category_generator.h"
#include "sandbox/listing_generator.h"

namespace sandbox {

Catalogue::Catalogue(const CatalogueOptions& options)
    : options_(options), tree_(GenerateCategoryTree({options.Seed, options.CategoryCount, options.CategoryUpdateTime, 0})) {}

const MarketplaceListings* Catalogue::ForSite(std::string_view globalId) const {
  const Marketplace* site = FindMarketplace(globalId);
  if (!site) return nullptr;
  std::lock_guard lock(mutex_);
  auto it = sites_.find(site->GlobalId);
  if (it == sites_.end()) {
    GeneratedListings made = GenerateListings(
        *site, tree_, {options_.Seed, options_.ListingsPerMarketplace, options_.Now});
    auto listings = std::make_unique<MarketplaceListings>(*site, std::move(made.Sellers),
                                                          std::move(made.Listings), tree_);
    it = sites_.emplace(std::string(site->GlobalId), std::move(listings)).first;
  }
  return it->second.get();
}

}  // namespace sandbox
