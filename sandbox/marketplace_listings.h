// All listings and sellers of one marketplace, with the lookups the search needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sandbox/category_tree.h"
#include "sandbox/listing.h"
#include "sandbox/marketplaces.h"
#include "sandbox/word_index.h"

namespace sandbox {

constexpr uint32_t kNoRank = 0xFFFFFFFFu;

class MarketplaceListings {
 public:
  // Every listing's SellerIndex must name one of `sellers` (std::invalid_argument otherwise).
  // Category ids the tree does not know simply never match a category filter.
  MarketplaceListings(const Marketplace& site, std::vector<Seller> sellers,
                      std::vector<Listing> listings, const CategoryTree& tree);
  MarketplaceListings(const MarketplaceListings&) = delete;
  MarketplaceListings& operator=(const MarketplaceListings&) = delete;

  const Marketplace& Site() const { return site_; }
  const std::vector<Listing>& Listings() const { return listings_; }
  const std::vector<Seller>& Sellers() const { return sellers_; }
  const Seller& SellerOf(const Listing& listing) const { return sellers_[listing.SellerIndex]; }

  // User names compared without regard to case.
  std::optional<uint32_t> FindSeller(std::string_view userName) const;
  const Listing* FindListing(std::string_view itemId) const;

  const WordIndex& Words() const { return words_; }
  // Pre-order ranks of a listing's categories in the tree; kNoRank when it has none.
  uint32_t PrimaryRank(size_t listing) const { return primaryRank_[listing]; }
  uint32_t SecondaryRank(size_t listing) const { return secondaryRank_[listing]; }
  // Index of the first listing of the same offer (same seller, title, type and price).
  uint32_t DuplicateGroup(size_t listing) const { return duplicateGroup_[listing]; }

 private:
  void IndexSellers();
  void IndexListings(const CategoryTree& tree);

  Marketplace site_;
  std::vector<Seller> sellers_;
  std::vector<Listing> listings_;
  WordIndex words_;
  std::unordered_map<std::string, uint32_t> sellerByName_;
  std::unordered_map<std::string_view, uint32_t> listingById_;
  std::vector<uint32_t> primaryRank_;
  std::vector<uint32_t> secondaryRank_;
  std::vector<uint32_t> duplicateGroup_;
};

}  // namespace sandbox
