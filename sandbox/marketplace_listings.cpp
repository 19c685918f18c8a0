/*
 * Builds one marketplace's lookup tables once, at construction, from seller and listing vectors it
 * takes over. It indexes sellers by case-folded user name and listings by item id. For each
 * listing it also stores the primary and secondary category rank and the index of the first
 * listing of the same offer. The lookups only read these tables afterwards.
 */
#include "sandbox/marketplace_listings.h"

#include <stdexcept>

#include "sandbox/text_folding.h"

namespace sandbox {
namespace {

uint32_t RankOrNone(const CategoryTree& tree, int64_t categoryId) {
  // Id 0 means the listing has no such category; it and ids the tree does not know both become
  // kNoRank.
  if (categoryId == 0) return kNoRank;
  return tree.RankOf(categoryId).value_or(kNoRank);
}

std::string OfferKey(const Listing& l) {
  // The 0x1F separators keep fields apart, so seller 1 with title "23" and seller 12 with title
  // "3" give different keys.
  return std::to_string(l.SellerIndex) + '\x1F' + l.Title + '\x1F' +
         std::string(ListingTypeName(l.Type)) + '\x1F' + std::to_string(l.CurrentPrice.Value) +
         l.CurrentPrice.Currency;
}

}  // namespace

MarketplaceListings::MarketplaceListings(const Marketplace& site, std::vector<Seller> sellers,
                                         std::vector<Listing> listings, const CategoryTree& tree)
    : site_(site), sellers_(std::move(sellers)), listings_(std::move(listings)), words_(listings_) {
  IndexSellers();
  IndexListings(tree);
}

void MarketplaceListings::IndexSellers() {
  // emplace keeps the first seller when two names fold to the same text.
  for (uint32_t i = 0; i < sellers_.size(); ++i)
    sellerByName_.emplace(FoldCase(sellers_[i].UserName), i);
}

void MarketplaceListings::IndexListings(const CategoryTree& tree) {
  std::unordered_map<std::string, uint32_t> firstOfOffer;
  const size_t n = listings_.size();
  primaryRank_.reserve(n);
  secondaryRank_.reserve(n);
  duplicateGroup_.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Listing& l = listings_[i];
    if (l.SellerIndex >= sellers_.size())
      throw std::invalid_argument("listing " + l.ItemId + " names a missing seller");
    // The key is a view into the listing's ItemId, so listings_ must not change after
    // construction; a repeated item id keeps its first listing.
    listingById_.emplace(l.ItemId, i);
    primaryRank_.push_back(RankOrNone(tree, l.PrimaryCategoryId));
    secondaryRank_.push_back(RankOrNone(tree, l.SecondaryCategoryId));
    // try_emplace only inserts for a new key and otherwise returns the existing entry, so listings
    // 3 and 7 of one offer both get group 3.
    duplicateGroup_.push_back(firstOfOffer.try_emplace(OfferKey(l), i).first->second);
  }
}

std::optional<uint32_t> MarketplaceListings::FindSeller(std::string_view userName) const {
  const auto it = sellerByName_.find(FoldCase(userName));
  if (it == sellerByName_.end()) return std::nullopt;
  return it->second;
}

const Listing* MarketplaceListings::FindListing(std::string_view itemId) const {
  const auto it = listingById_.find(itemId);
  return it == listingById_.end() ? nullptr : &listings_[it->second];
}

}  // namespace sandbox
