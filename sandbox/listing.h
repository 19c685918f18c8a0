// One listing of the sandbox catalogue and its seller, with the fields findItemsAdvanced returns
// and the ones its item filters look at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/utc_time.h"

namespace sandbox {

// eBay's listingType values.
enum class ListingType { Auction, AuctionWithBIN, FixedPrice, StoreInventory, Classified };
constexpr int kListingTypeCount = 5;

std::string_view ListingTypeName(ListingType type);
// Exact eBay spelling; nothing for any other text.
std::optional<ListingType> ParseListingType(std::string_view name);

enum class SellerBusinessType { Private, Commercial };

// Where a listing is shipped to, seen from the seller's country.
enum class ShipsTo { HomeCountry, Europe, Worldwide };

struct Money {
  double Value = 0;
  std::string Currency;
};

struct Seller {
  std::string UserName;
  int FeedbackScore = 0;
  double PositiveFeedbackPercent = 0;
  bool TopRatedSeller = false;
  SellerBusinessType BusinessType = SellerBusinessType::Private;
  std::string StoreName;  // empty: no store
  std::string StoreUrl;
  std::string Country;
  std::string City;
  std::string PostalCode;  // empty where the country has none
};

struct Listing {
  std::string ItemId;  // 12 digits
  std::string Title;
  std::string Subtitle;  // empty: none
  std::string GlobalId;
  int64_t PrimaryCategoryId = 0;
  std::string PrimaryCategoryName;
  int64_t SecondaryCategoryId = 0;  // 0: none
  std::string GalleryUrl;           // path on the sandbox host, "/pictures/<itemId>.jpg"
  std::string ViewItemUrl;
  std::vector<std::string> PaymentMethods;
  std::string PostalCode;  // empty: none
  std::string Location;
  std::string Country;
  ShipsTo ShipToLocations = ShipsTo::HomeCountry;
  std::optional<Money> ShippingServiceCost;  // none: calculated or pick-up only
  Money CurrentPrice;                        // in the seller's currency
  Money ConvertedCurrentPrice;               // in the marketplace's currency
  std::optional<int> BidCount;               // auctions only
  std::optional<Money> BuyItNowPrice;        // auctions with Buy It Now only
  std::optional<Money> ConvertedBuyItNowPrice;
  UtcMillis StartTime = 0;
  UtcMillis EndTime = 0;
  ListingType Type = ListingType::FixedPrice;
  bool BestOfferEnabled = false;
  bool ReturnsAccepted = false;
  bool EBayPlusEnabled = false;
  bool LocalPickup = false;
  int Quantity = 1;
  int ConditionId = 0;  // 0: no condition given
  std::string ConditionDisplayName;
  uint32_t SellerIndex = 0;  // into the marketplace's sellers
  std::string Description;
};

// Whether the listing can be shipped to a buyer in `country`.
bool ShipsToCountry(const Listing& listing, std::string_view country);

}  // namespace sandbox
