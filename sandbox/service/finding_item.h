// One listing as an "item" element of a findItemsAdvanced answer.
#pragma once

#include <string>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "sandbox/category_tree.h"
#include "sandbox/listing.h"
#include "sandbox/marketplace_listings.h"

namespace sandbox {

struct ItemContext {
  const MarketplaceListings& Listings;
  const CategoryTree& Tree;
  UtcMillis Now = 0;
  std::string PictureBase;      // "http://127.0.0.1:8080": gallery pictures are served there
  std::string BuyerPostalCode;  // empty: no distance
  bool SellerInfo = false;      // outputSelector SellerInfo
  bool StoreInfo = false;       // outputSelector StoreInfo
};

// The gallery address of a listing on the sandbox.
std::string GalleryUrl(const std::string& pictureBase, const std::string& itemId);

void FillSearchItem(const Listing& listing, const ItemContext& context, TeBayF_SearchItem& item);

}  // namespace sandbox
