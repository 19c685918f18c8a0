// A hand-made marketplace of eleven listings (A to K) for the search tables: small enough to know
// by heart which listings a query must find.
//
//   A  Apple iPhone 13 Pro 128GB blau        fixed price, handy-hans, Berlin, free shipping
//   B  Samsung Galaxy S21 Ultra              auction from the UK, 7 bids, priced in GBP
//   C  Kinderwagen Bugaboo Fox schwarz       classified ad, pick-up only, München
//   D  Kinderbuch Die kleine Raupe ...       auction with Buy It Now, no bids
//   E  VW Käfer Typ 1 Oldtimer Modell        auction, 12 bids, second category "Figuren"
//   F  KÄFER Figur aus Porzellan             fixed price, new, pick-up possible
//   G  USB-C Ladekabel 2m                    shop listing, 120 in stock, eBay Plus
//   H  iphone 12 defekt für Bastler          auction for parts, no bids
//   I  Fernsehre Samsung 55 Zoll             misspelled title, no condition, calculated shipping
//   J  (A listed a second time)              duplicate offer
//   K  Apple iPhone 11                       already ended: never found
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sandbox/category_tree.h"
#include "sandbox/marketplace_listings.h"
#include "sandbox/marketplaces.h"
#include "sandbox/search_engine.h"

namespace sandbox::testing {

inline constexpr UtcMillis kTinyNow = 1'717'243'200'000;  // 2024-06-01T12:00:00Z

enum TinyCategory : int64_t {
  kElektronik = 100,
  kHandys = 110,
  kSmartphones = 111,
  kLadekabel = 112,
  kTv = 120,
  kBaby = 200,
  kKinderwagen = 210,
  kSammeln = 300,
  kFiguren = 310,
  kOldtimer = 320,
  kBuecher = 400,
};

inline CategoryTree TinyTree() {
  return CategoryTree({{kElektronik, kElektronik, "Elektronik"},
                       {kHandys, kElektronik, "Handys"},
                       {kSmartphones, kHandys, "Smartphones"},
                       {kLadekabel, kHandys, "Ladekabel"},
                       {kTv, kElektronik, "TV"},
                       {kBaby, kBaby, "Baby"},
                       {kKinderwagen, kBaby, "Kinderwagen"},
                       {kSammeln, kSammeln, "Sammeln & Seltenes"},
                       {kFiguren, kSammeln, "Figuren"},
                       {kOldtimer, kSammeln, "Oldtimer"},
                       {kBuecher, kBuecher, "Bücher"}},
                      MakeUtc(2024, 1, 1), 7);
}

inline Seller TinySeller(std::string name, std::string country, std::string city,
                         std::string postalCode, int score, SellerBusinessType type) {
  Seller s;
  s.UserName = std::move(name);
  s.Country = std::move(country);
  s.City = std::move(city);
  s.PostalCode = std::move(postalCode);
  s.FeedbackScore = score;
  s.PositiveFeedbackPercent = 99.0;
  s.BusinessType = type;
  return s;
}

inline std::vector<Seller> TinySellers() {
  std::vector<Seller> sellers = {
      TinySeller("handy-hans", "DE", "Berlin", "10115", 1500, SellerBusinessType::Commercial),
      TinySeller("oma_erna", "DE", "München", "80331", 12, SellerBusinessType::Private),
      TinySeller("uk_gadgets", "GB", "London", "SW1A 1AA", 300, SellerBusinessType::Commercial),
      TinySeller("kaefer-fan", "DE", "Berlin", "10117", 80, SellerBusinessType::Private)};
  sellers[0].TopRatedSeller = true;
  sellers[0].StoreName = "Hans Handy Shop";
  return sellers;
}

struct TinyOffer {
  std::string title;
  uint32_t seller;
  int64_t category;
  ListingType type;
  double price;  // in euro, except for the UK seller (pound)
};

inline Listing TinyListing(char letter, const TinyOffer& offer,
                           const std::vector<Seller>& sellers) {
  Listing l;
  l.ItemId =
      "1100000000" + std::string(letter - 'A' < 9 ? "0" : "") + std::to_string(letter - 'A' + 1);
  l.Title = offer.title;
  l.GlobalId = "EBAY-DE";
  l.SellerIndex = offer.seller;
  l.PrimaryCategoryId = offer.category;
  l.Type = offer.type;
  const bool pound = sellers[offer.seller].Country == "GB";
  l.CurrentPrice = {offer.price, pound ? "GBP" : "EUR"};
  l.ConvertedCurrentPrice = {pound ? offer.price * 1.17 : offer.price, "EUR"};
  if (offer.type == ListingType::Auction || offer.type == ListingType::AuctionWithBIN)
    l.BidCount = 0;
  l.Country = sellers[offer.seller].Country;
  l.PostalCode = sellers[offer.seller].PostalCode;
  l.Location = sellers[offer.seller].City;
  l.ConditionId = 3000;
  l.ShippingServiceCost = Money{4.99, "EUR"};
  l.PaymentMethods = {"PayPal"};
  l.StartTime = kTinyNow - 2 * kDay;
  l.EndTime = kTinyNow + 2 * kDay;
  return l;
}

inline std::vector<Listing> TinyListings(const std::vector<Seller>& s) {
  using T = ListingType;
  std::vector<Listing> l = {
      TinyListing('A', {"Apple iPhone 13 Pro 128GB blau", 0, kSmartphones, T::FixedPrice, 599}, s),
      TinyListing('B', {"Samsung Galaxy S21 Ultra", 2, kSmartphones, T::Auction, 150}, s),
      TinyListing('C', {"Kinderwagen Bugaboo Fox schwarz", 1, kKinderwagen, T::Classified, 450}, s),
      TinyListing('D',
                  {"Kinderbuch Die kleine Raupe Nimmersatt", 1, kBuecher, T::AuctionWithBIN, 1}, s),
      TinyListing('E', {"VW Käfer Typ 1 Oldtimer Modell", 3, kOldtimer, T::Auction, 35.5}, s),
      TinyListing('F', {"KÄFER Figur aus Porzellan", 3, kFiguren, T::FixedPrice, 12}, s),
      TinyListing('G', {"USB-C Ladekabel 2m", 0, kLadekabel, T::StoreInventory, 9.99}, s),
      TinyListing('H', {"iphone 12 defekt für Bastler", 1, kSmartphones, T::Auction, 20}, s),
      TinyListing('I', {"Fernsehre Samsung 55 Zoll", 0, kTv, T::FixedPrice, 399}, s),
      TinyListing('J', {"Apple iPhone 13 Pro 128GB blau", 0, kSmartphones, T::FixedPrice, 599}, s),
      TinyListing('K', {"Apple iPhone 11", 0, kSmartphones, T::FixedPrice, 199}, s)};
  l[0].Description = "Handy mit Rechnung, kaum benutzt.";
  l[0].Quantity = 3;
  l[0].BestOfferEnabled = true;
  l[0].ShippingServiceCost = Money{0, "EUR"};
  l[0].ShipToLocations = ShipsTo::Europe;
  l[9] = l[0];
  l[9].ItemId = "110000000010";
  l[9].EndTime = kTinyNow + 4 * kDay;
  l[1].BidCount = 7;
  l[1].EndTime = kTinyNow + 30 * kMinute;
  l[1].ShipToLocations = ShipsTo::Worldwide;
  l[1].PaymentMethods = {"PayPal", "CreditCard"};
  l[1].Subtitle = "Smartphone aus Nichtraucherhaushalt";
  l[2].ShippingServiceCost.reset();
  l[2].LocalPickup = true;
  l[2].PaymentMethods = {"CashOnPickup"};
  l[2].EndTime = kTinyNow + 5 * kDay;
  l[3].BuyItNowPrice = Money{5, "EUR"};
  l[3].ConvertedBuyItNowPrice = Money{5, "EUR"};
  l[3].ConditionId = 1000;
  l[3].EndTime = kTinyNow + 3 * kHour;
  l[4].BidCount = 12;
  l[4].SecondaryCategoryId = kFiguren;
  l[4].PaymentMethods = {"MoneyXferAccepted"};
  l[4].EndTime = kTinyNow + kDay;
  l[5].ConditionId = 1000;
  l[5].LocalPickup = true;
  l[5].ShippingServiceCost = Money{0, "EUR"};
  l[5].EndTime = kTinyNow + 10 * kDay;
  l[6].Quantity = 120;
  l[6].ConditionId = 1000;
  l[6].EBayPlusEnabled = true;
  l[6].ShippingServiceCost = Money{0, "EUR"};
  l[6].EndTime = kTinyNow + 20 * kDay;
  l[7].ConditionId = 7000;
  l[7].EndTime = kTinyNow + 6 * kDay;
  l[8].ConditionId = 0;
  l[8].ShippingServiceCost.reset();
  l[8].EndTime = kTinyNow + 8 * kDay;
  l[10].EndTime = kTinyNow - kHour;
  return l;
}

class TinyCatalogue {
 public:
  TinyCatalogue()
      : tree_(TinyTree()),
        listings_(*FindMarketplace("EBAY-DE"), TinySellers(), TinyListings(TinySellers()), tree_) {}

  SearchOutcome Search(const SearchRequest& request) const {
    return FindItemsAdvanced(listings_, tree_, request, kTinyNow);
  }

  // The letters of the listings found on the page, in result order; "error <id>" on failure.
  std::string Found(const SearchRequest& request) const {
    const SearchOutcome outcome = Search(request);
    if (outcome.Error) return "error " + std::to_string(outcome.Error->ErrorId);
    std::string letters;
    for (const Listing* l : outcome.Items)
      letters += static_cast<char>('A' + std::stoi(l->ItemId.substr(10)) - 1);
    return letters;
  }

  const MarketplaceListings& Listings() const { return listings_; }

 private:
  CategoryTree tree_;
  MarketplaceListings listings_;
};

inline SearchRequest WithKeywords(std::string keywords, bool descriptionSearch = false) {
  SearchRequest r;
  r.Keywords = std::move(keywords);
  r.DescriptionSearch = descriptionSearch;
  return r;
}

inline SearchRequest WithFilters(std::vector<ItemFilter> filters) {
  SearchRequest r;
  r.ItemFilters = std::move(filters);
  return r;
}

}  // namespace sandbox::testing
