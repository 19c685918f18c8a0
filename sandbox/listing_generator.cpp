/*
 * Generates the listings of one marketplace reproducibly. Generator derives one Rng from the seed
 * and site, collects the leaf categories together with the topic, product and brand their path
 * implies, and creates the sellers. It then builds each listing fresh or as a copy of an earlier
 * one. A fresh listing passes through a fixed chain of steps (seller, leaf, identity, category,
 * type, condition, text, prices, times, options, shipping, payment, location). Every step draws
 * from the same rng_, and some read fields set by earlier steps. Changing the order or number of
 * draws anywhere changes every later listing for a given seed.
 */
#include "sandbox/listing_generator.h"

#include <algorithm>
#include <cmath>

#include "sandbox/countries.h"
#include "sandbox/listing_text.h"
#include "sandbox/random.h"
#include "sandbox/seller_generator.h"
#include "sandbox/topics.h"

namespace sandbox {
namespace {

// A leaf category with what its path says about the listings in it: the topic, and the product
// and brand where the path names them ("Fernseher" > "Samsung Fernseher").
struct Leaf {
  const Category* category;
  const Topic* topic;
  const Product* product = nullptr;
  std::string_view brand;
};

void ReadPath(const CategoryTree& tree, Leaf& leaf) {
  // Walks from the leaf up to, but not including, the category that is its own parent. A match
  // found higher up overrides one found lower.
  for (const Category* c = leaf.category; c->ParentId != c->CategoryId;
       c = tree.Find(c->ParentId)) {
    for (const Product& p : leaf.topic->Products)
      if (c->Name == p.German) leaf.product = &p;
    // A brand counts only as a whole leading word: "Samsung Fernseher" matches "Samsung", but
    // "Samsungs" would not.
    for (std::string_view b : leaf.topic->Brands)
      if (c->Name.starts_with(b) && (c->Name.size() == b.size() || c->Name[b.size()] == ' '))
        leaf.brand = b;
  }
}

std::vector<Leaf> LeavesOf(const CategoryTree& tree) {
  std::vector<Leaf> leaves;
  const auto& topics = Topics();
  for (const Category& c : tree.Categories()) {
    if (!c.Leaf) continue;
    // Leaves whose top-level category maps to no topic fall back to the first topic.
    const int topic = FindTopic(tree.TopLevelOf(c).Name);
    leaves.push_back({&c, &topics[topic >= 0 ? topic : 0], nullptr, {}});
    ReadPath(tree, leaves.back());
  }
  return leaves;
}

// Unique 12-digit item numbers, ascending, in a block of their own per marketplace.
class ItemNumbers {
 public:
  ItemNumbers(const Marketplace& site, int count, Rng& rng) : rng_(rng) {
    int64_t siteIndex = 0;
    while (Marketplaces()[siteIndex].GlobalId != site.GlobalId) ++siteIndex;
    // Each site owns a block of 10,000,000,000 numbers above 100,000,000,000 and starts at a
    // random offset below 1,000,000,000 inside it.
    next_ = 100'000'000'000 + siteIndex * 10'000'000'000 +
            static_cast<int64_t>(rng.Below(1'000'000'000));
    // Limits the sum of all gaps to count*maxGap ≤ 8,000,000,000, so offset plus gaps stays under
    // 9,000,000,000, inside the block. For 5000 listings, 8e9/5000 is 1,600,000, so the cap of
    // 1000 applies.
    maxGap_ = std::min<int64_t>(1000, 8'000'000'000 / std::max(count, 1));
  }
  std::string Next() {
    // Gaps of 1 to maxGap keep the numbers strictly ascending and therefore unique.
    next_ += 1 + static_cast<int64_t>(rng_.Below(static_cast<uint64_t>(maxGap_)));
    return std::to_string(next_);
  }

 private:
  Rng& rng_;
  int64_t next_;
  int64_t maxGap_;
};

struct Condition {
  int id;
  std::string_view german;
  std::string_view english;
  double share;
};

constexpr Condition kConditions[] = {
    {1000, "Neu", "New", 0.40},
    {1500, "Neu: Sonstige (siehe Artikelbeschreibung)", "New other (see details)", 0.06},
    {1750, "Neu mit Fehlern", "New with defects", 0.02},
    {2500, "Vom Verkäufer generalüberholt", "Seller refurbished", 0.04},
    {3000, "Gebraucht", "Used", 0.40},
    {7000, "Als Ersatzteil / defekt", "For parts or not working", 0.04},
};

void ChooseCondition(Listing& listing, SiteLanguage language, Rng& rng) {
  double u = rng.Unit();
  for (const Condition& c : kConditions) {
    // Subtracts shares until u goes negative. For example, u=0.43 leaves 0.03 after "Neu" and goes
    // below zero at 1500. The shares sum to 0.96, so any u from 0.96 up keeps ConditionId 0.
    if ((u -= c.share) >= 0) continue;
    listing.ConditionId = c.id;
    listing.ConditionDisplayName = language == SiteLanguage::German ? c.german : c.english;
    return;
  }  // the rest: no condition given
}

ListingType ChooseType(const Seller& seller, Rng& rng) {
  // Sellers with a store list 35% of their items as store inventory. Everything else splits
  // 40/12/43/5 across auction, auction with Buy It Now, fixed price and classified.
  if (!seller.StoreName.empty() && rng.Chance(0.35)) return ListingType::StoreInventory;
  const double u = rng.Unit();
  if (u < 0.40) return ListingType::Auction;
  if (u < 0.52) return ListingType::AuctionWithBIN;
  if (u < 0.95) return ListingType::FixedPrice;
  return ListingType::Classified;
}

double RoundCents(double v) { return std::round(v * 100.0) / 100.0; }

// Prices as sellers set them: 4.99, 19.99, 25.00, 149.00 ...
double NicePrice(double v, Rng& rng) {
  // 4.3 becomes 4.99 and 0.5 becomes 0.99. 37.4 becomes 36.99 or 37.5. 148 becomes 150 or 149.99.
  if (v < 10) return std::max(0.99, std::floor(v) + 0.99);
  if (v < 100) return rng.Chance(0.5) ? std::round(v) - 0.01 : std::round(v * 2) / 2;
  return std::round(v / 5) * 5 - (rng.Chance(0.5) ? 0.01 : 0.0);
}

double LogUniform(double lo, double hi, Rng& rng) {
  // Uniform in log space, so each factor of price is equally likely: lo 10, hi 1000 and u 0.5 give
  // 100.
  return std::exp(std::log(lo) + rng.Unit() * (std::log(hi) - std::log(lo)));
}

struct PriceContext {
  const Marketplace& site;
  const Marketplace& sellerSite;
  const Topic& topic;
};

void SetPrices(Listing& l, const PriceContext& ctx, Rng& rng) {
  // Converts the topic's price range from euros to the seller's currency, because the seller's
  // marketplace sets the price.
  const double value =
      LogUniform(ctx.topic.MinPriceEur, ctx.topic.MaxPriceEur, rng) / ctx.sellerSite.EuroPerUnit;
  // The bid increment is 3% of the value, at least 0.5.
  const double step = std::max(0.5, RoundCents(value * 0.03));
  double current = NicePrice(value, rng);
  if (l.Type == ListingType::Auction || l.Type == ListingType::AuctionWithBIN) {
    const bool withBin = l.Type == ListingType::AuctionWithBIN;
    const double u = rng.Unit();
    // u is drawn in every case. Auctions without Buy It Now get 1 to 40 bids, skewed low by u*u;
    // those with it get 1 to 3 bids.
    const int bids = rng.Chance(withBin ? 0.8 : 0.45) ? 0
                     : withBin                        ? rng.Between(1, 3)
                                                      : 1 + static_cast<int>(40 * u * u);
    // Example: value 100, no Buy It Now, 10 bids. The step is 3, NicePrice(40) is 39.99 or 40, and
    // adding 30 gives 69.99 or 70.
    current = RoundCents(NicePrice(value * (withBin ? 0.5 : 0.4), rng) + bids * step);
    l.BidCount = bids;
    if (withBin) {
      // Buy It Now above the current bid, also where cheap items collected a few bids.
      const double bin = std::max(NicePrice(value * 1.1, rng), RoundCents(current + 4 * step));
      l.BuyItNowPrice = Money{bin, std::string(ctx.sellerSite.Currency)};
      l.ConvertedBuyItNowPrice =
          Money{ConvertPrice(bin, ctx.sellerSite, ctx.site), std::string(ctx.site.Currency)};
    }
  }
  l.CurrentPrice = Money{current, std::string(ctx.sellerSite.Currency)};
  l.ConvertedCurrentPrice =
      Money{ConvertPrice(current, ctx.sellerSite, ctx.site), std::string(ctx.site.Currency)};
}

bool IsAuction(ListingType t) {
  return t == ListingType::Auction || t == ListingType::AuctionWithBIN;
}

// End within the hour for some, within a day for more, later for the rest; auctions run 1 to 10
// days, everything else 30. Some listings started within the last day.
void SetTimes(Listing& l, UtcMillis now, Rng& rng) {
  static const std::vector<int> auctionDays = {1, 3, 5, 7, 10};
  const int longest = IsAuction(l.Type) ? 10 : 30;
  const double u = rng.Unit();
  // 8% end within 59 minutes and 17% within a day. The rest end between one day and the longest
  // run time less one minute.
  const UtcMillis remaining = u < 0.08   ? rng.Between(1, 59) * kMinute
                              : u < 0.25 ? rng.Between(60, 24 * 60) * kMinute
                                         : rng.Between(24 * 60, longest * 24 * 60 - 1) * kMinute;
  UtcMillis duration = 30 * kDay;
  if (IsAuction(l.Type)) {
    std::vector<int> fitting;
    for (int d : auctionDays)
      if (d * kDay > remaining) fitting.push_back(d);
    duration = rng.Pick(fitting) * kDay;
  }
  // Truncates to whole seconds.
  l.EndTime = (now + remaining) / kSecond * kSecond;
  l.StartTime = l.EndTime - duration;
  if (rng.Chance(0.1)) {
    // These restart 5 minutes to 23 hours before now. Every duration is at least one day, so they
    // are still active at now.
    l.StartTime = (now - rng.Between(5, 23 * 60) * kMinute) / kSecond * kSecond;
    l.EndTime = l.StartTime + duration;
  }
}

void SetShipping(Listing& l, const Marketplace& site, Rng& rng) {
  // Classified listings ship to the home country only. The others ship 30% worldwide, 35% within
  // Europe and 35% to the home country.
  l.ShipToLocations = l.Type == ListingType::Classified ? ShipsTo::HomeCountry
                      : rng.Chance(0.3)                 ? ShipsTo::Worldwide
                      : rng.Chance(0.5)                 ? ShipsTo::Europe
                                                        : ShipsTo::HomeCountry;
  // Without a cost, ShippingServiceCost stays empty.
  if (l.Type == ListingType::Classified || rng.Chance(0.03)) return;  // pick-up or calculated
  const double cost =
      rng.Chance(0.3) ? 0.0 : NicePrice(LogUniform(1.99, 19.99, rng) / site.EuroPerUnit, rng);
  l.ShippingServiceCost = Money{cost, std::string(site.Currency)};
}

void SetPayment(Listing& l, const Seller& seller, Rng& rng) {
  if (l.Type == ListingType::Classified) {
    l.PaymentMethods = {"CashOnPickup"};
    return;
  }
  if (rng.Chance(0.75)) l.PaymentMethods.push_back("PayPal");
  if (rng.Chance(0.5)) l.PaymentMethods.push_back("MoneyXferAccepted");
  if (seller.BusinessType == SellerBusinessType::Commercial && rng.Chance(0.4))
    l.PaymentMethods.push_back("CreditCard");
  // Reads LocalPickup, so SetOptions must run before this.
  if (l.LocalPickup) l.PaymentMethods.push_back("CashOnPickup");
  // Ensures every non-classified listing has at least one payment method.
  if (l.PaymentMethods.empty()) l.PaymentMethods.push_back("MoneyXferAccepted");
}

void SetOptions(Listing& l, const Seller& seller, const Marketplace& site, Rng& rng) {
  const bool commercial = seller.BusinessType == SellerBusinessType::Commercial;
  const bool buyNow = l.Type == ListingType::FixedPrice || l.Type == ListingType::StoreInventory;
  // Store inventory holds 1 to 250 items. 40% of fixed-price listings hold 2 to 10, and every
  // other listing holds one.
  l.Quantity = l.Type == ListingType::StoreInventory                  ? rng.Between(1, 250)
               : l.Type == ListingType::FixedPrice && rng.Chance(0.4) ? rng.Between(2, 10)
                                                                      : 1;
  l.BestOfferEnabled = buyNow && rng.Chance(0.2);
  l.ReturnsAccepted = commercial || rng.Chance(0.25);
  l.LocalPickup = l.Type == ListingType::Classified || rng.Chance(0.2);
  // eBay Plus is offered only on the DE and AU sites, for commercial buy-now listings, half of the
  // time.
  l.EBayPlusEnabled =
      (site.Country == "DE" || site.Country == "AU") && commercial && buyNow && rng.Chance(0.5);
}

std::string LocationText(const Seller& seller, SiteLanguage language) {
  // Dereferences FindCountry's result, so FindCountry must know the seller's country.
  const Country* c = FindCountry(seller.Country);
  return seller.City + ", " +
         std::string(language == SiteLanguage::German ? c->GermanName : c->EnglishName);
}

class Generator {
 public:
  Generator(const Marketplace& site, const CategoryTree& tree, const ListingGeneratorOptions& o)
      : site_(site),
        options_(o),
        rng_(DeriveSeed(o.Seed, site.GlobalId)),
        leaves_(LeavesOf(tree)),
        numbers_(site, o.Count, rng_) {
    // Creates at least 20 sellers, otherwise one per six listings. They are drawn after numbers_
    // has taken its starting point from rng_.
    out_.Sellers = GenerateSellers(site, std::max(20, o.Count / 6), rng_);
  }

  GeneratedListings Run() {
    out_.Listings.reserve(static_cast<size_t>(std::max(options_.Count, 0)));
    for (int i = 0; i < options_.Count; ++i)
      out_.Listings.push_back(i > 0 && rng_.Chance(0.03) ? Duplicate() : Fresh());
    return std::move(out_);
  }

 private:
  const Seller& PickSeller(Listing& l) {
    const double u = rng_.Unit();  // a few sellers have many listings
    // u*u is below 1, which keeps the index in range and favours low indices: half of all listings
    // go to the first quarter of the sellers.
    l.SellerIndex = static_cast<uint32_t>(u * u * static_cast<double>(out_.Sellers.size()));
    return out_.Sellers[l.SellerIndex];
  }

  void Identify(Listing& l) {
    l.ItemId = numbers_.Next();
    l.GlobalId = std::string(site_.GlobalId);
    l.GalleryUrl = "/pictures/" + l.ItemId + ".jpg";
    l.ViewItemUrl = "https://" + std::string(site_.Host) + "/itm/" + l.ItemId;
  }

  void Categorize(Listing& l, const Leaf& leaf) {
    l.PrimaryCategoryId = leaf.category->CategoryId;
    l.PrimaryCategoryName = leaf.category->Name;
    // A second category needs a different leaf. Drawing the same leaf leaves none, though the draw
    // is still consumed.
    if (leaves_.size() > 1 && rng_.Chance(0.05)) {
      const Leaf& other = rng_.Pick(leaves_);
      if (other.category != leaf.category) l.SecondaryCategoryId = other.category->CategoryId;
    }
  }

  void Describe(Listing& l, const Seller& seller, const Leaf& leaf) {
    // German sites write 15% of their listings in English, and other sites always write in
    // English. The chance is drawn only on German sites.
    const SiteLanguage language = site_.Language == SiteLanguage::German && rng_.Chance(0.85)
                                      ? SiteLanguage::German
                                      : SiteLanguage::English;
    l.Title = MakeTitle(
        {leaf.topic, leaf.product, leaf.brand, language, l.ConditionId, rng_.Chance(0.06)}, rng_);
    if (rng_.Chance(0.1)) l.Subtitle = MakeSubtitle(language, rng_);
    l.Description = MakeDescription({l.Title, language, l.ConditionId, seller.City}, rng_);
  }

  Listing Fresh() {
    Listing l;
    const Seller& seller = PickSeller(l);
    const Leaf& leaf = rng_.Pick(leaves_);
    Identify(l);
    Categorize(l, leaf);
    l.Type = ChooseType(seller, rng_);
    ChooseCondition(l, site_.Language, rng_);
    Describe(l, seller, leaf);
    // Prices are set in the seller's home marketplace and converted to this one;
    // MarketplaceOfCountry must find the seller's country.
    SetPrices(l, {site_, *MarketplaceOfCountry(seller.Country), *leaf.topic}, rng_);
    SetTimes(l, options_.Now, rng_);
    SetOptions(l, seller, site_, rng_);
    SetShipping(l, site_, rng_);
    SetPayment(l, seller, rng_);
    l.Country = seller.Country;
    l.PostalCode = seller.PostalCode;
    l.Location = LocationText(seller, site_.Language);
    return l;
  }

  // The same offer listed a second time: new item number and times, everything else equal.
  Listing Duplicate() {
    // Copies any earlier listing, including earlier duplicates, so seller, title, type, price and
    // condition stay the same.
    Listing l = out_.Listings[rng_.Below(out_.Listings.size())];
    Identify(l);
    // Gives the copy its own times. SetTimes reads the copied Type, so an auction's run time is
    // redrawn among auction durations.
    SetTimes(l, options_.Now, rng_);
    return l;
  }

  const Marketplace& site_;
  ListingGeneratorOptions options_;
  Rng rng_;
  std::vector<Leaf> leaves_;
  ItemNumbers numbers_;
  GeneratedListings out_;
};

}  // namespace

GeneratedListings GenerateListings(const Marketplace& site, const CategoryTree& tree,
                                   const ListingGeneratorOptions& options) {
  // An empty tree or a non-positive count yields no sellers and no listings.
  if (tree.Categories().empty() || options.Count <= 0) return {};
  return Generator(site, tree, options).Run();
}

}  // namespace sandbox
