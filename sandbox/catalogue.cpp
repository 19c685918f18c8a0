/*
 * Keeps one generated category tree and builds each marketplace's listings on first request, all
 * under one mutex. An addition never changes listings in place: AddLocked builds a new state from
 * a copy plus the new listings and retires the old one for a while. ForSite with a time first adds
 * the listings due at NewListingsPerHour.
 */
#include "sandbox/catalogue.h"

#include <algorithm>

#include "sandbox/category_generator.h"
#include "sandbox/listing_generator.h"

namespace sandbox {

namespace {

// A request reads a marketplace's listings for far less than this.
constexpr UtcMillis kRetiredLifetime = 10 * kMinute;
constexpr UtcMillis kNewListingDuration = 7 * kDay;

int64_t HighestItemNumber(const std::vector<Listing>& listings) {
  int64_t highest = 0;
  // Item numbers are read as decimal, and new ones continue after the largest, so none repeats.
  for (const Listing& l : listings) highest = std::max<int64_t>(highest, std::stoll(l.ItemId));
  return highest;
}

}  // namespace

Catalogue::Catalogue(const CatalogueOptions& options)
    : options_(options), tree_(GenerateCategoryTree({options.Seed, options.CategoryCount, options.CategoryUpdateTime, 0})) {}

Catalogue::Site& Catalogue::SiteOf(const Marketplace& site) const {
  auto it = sites_.find(site.GlobalId);
  if (it == sites_.end()) {
    GeneratedListings made = GenerateListings(site, tree_, {options_.Seed, options_.ListingsPerMarketplace, options_.Now});
    Site entry;
    entry.Current = std::make_unique<MarketplaceListings>(site, std::move(made.Sellers), std::move(made.Listings), tree_);
    it = sites_.emplace(std::string(site.GlobalId), std::move(entry)).first;
  }
  return it->second;
}

const MarketplaceListings* Catalogue::ForSite(std::string_view globalId) const {
  const Marketplace* site = FindMarketplace(globalId);
  if (!site) return nullptr;
  std::lock_guard lock(mutex_);
  return SiteOf(*site).Current.get();
}

const MarketplaceListings* Catalogue::ForSite(std::string_view globalId, UtcMillis now) const {
  const Marketplace* site = FindMarketplace(globalId);
  if (!site) return nullptr;
  std::lock_guard lock(mutex_);
  Site& entry = SiteOf(*site);
  if (options_.NewListingsPerHour > 0 && now > options_.Now) {
    // Due since the start minus those already added, truncated; e.g. 10 per hour, 90 minutes in,
    // 12 added gives 15 - 12 = 3.
    const int64_t due = (now - options_.Now) * options_.NewListingsPerHour / kHour - entry.AddedByRate;
    if (due > 0) {
      // Titles of listings the marketplace already has, so that the usual searches find them.
      const std::vector<Listing>& existing = entry.Current->Listings();
      std::vector<std::string> titles;
      for (int64_t k = 0; k < due; ++k)
        titles.push_back(existing[static_cast<size_t>(entry.AddedByRate + k) * 7919 % existing.size()].Title);
      AddLocked(entry, titles, now);
      entry.AddedByRate += static_cast<int>(due);
    }
  }
  return entry.Current.get();
}

std::vector<std::string> Catalogue::AddListings(std::string_view globalId, const std::vector<std::string>& titles,
                                                UtcMillis now) {
  const Marketplace* site = FindMarketplace(globalId);
  if (!site) return {};
  std::lock_guard lock(mutex_);
  return AddLocked(SiteOf(*site), titles, now);
}

std::vector<std::string> Catalogue::AddLocked(Site& entry, const std::vector<std::string>& titles, UtcMillis now) const {
  const MarketplaceListings& current = *entry.Current;
  std::vector<Listing> listings = current.Listings();
  // Nothing to copy or no titles: the state and Retired stay as they are.
  if (listings.empty() || titles.empty()) return {};
  int64_t number = HighestItemNumber(listings);
  const UtcMillis start = now / kSecond * kSecond;
  std::vector<std::string> added;
  for (size_t k = 0; k < titles.size(); ++k) {
    // The index is taken modulo the original count, so only earlier listings are copied; e.g. with
    // 5000, k=0 copies 2500 and k=1 copies 107229 % 5000 = 2229.
    Listing copy = listings[(k * 104729 + listings.size() / 2) % current.Listings().size()];
    copy.ItemId = std::to_string(++number);
    copy.Title = titles[k];
    if (copy.BidCount) copy.BidCount = 0;  // nobody has bid yet
    copy.StartTime = start;
    copy.EndTime = start + kNewListingDuration;
    copy.GalleryUrl = "/pictures/" + copy.ItemId + ".jpg";
    copy.ViewItemUrl = "https://" + std::string(current.Site().Host) + "/itm/" + copy.ItemId;
    added.push_back(copy.ItemId);
    listings.push_back(std::move(copy));
  }
  // A replaced state is freed only once kRetiredLifetime has passed since its replacement, so
  // pointers returned earlier stay valid at least that long.
  std::erase_if(entry.Retired, [now](const auto& retired) { return retired.first + kRetiredLifetime < now; });
  entry.Retired.emplace_back(now, std::move(entry.Current));
  // `current` still points into the retired state, which keeps it readable while its site and
  // sellers are copied.
  entry.Current = std::make_unique<MarketplaceListings>(current.Site(), current.Sellers(), std::move(listings), tree_);
  return added;
}

}  // namespace sandbox
