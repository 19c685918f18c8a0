/*
 * Checks the generated catalogue in four ways. The same seed gives the same listings whichever
 * marketplace is built first. Marketplace lookups ignore case and build each marketplace once,
 * even when several threads ask at the same time. The generated listings, sellers, prices,
 * categories, locations and titles keep their rules and show a spread of values. The
 * GeneratedListingsTest cases share one large catalogue that the suite fixture creates before them
 * and deletes after them. Assertions with EXPECT_GT are lower bounds on how often a rarer feature
 * occurs among the 5000 listings of a marketplace, not exact counts.
 */
#include "sandbox/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "sandbox/countries.h"
#include "sandbox/postal_codes.h"
#include "sandbox/text_folding.h"
#include "sandbox/topics.h"
#include "tests/sandbox/typing_slips.h"

namespace sandbox {
namespace {

// A fixed instant is used both to build every catalogue and as the reference point for start and
// end times, so the timing checks do not depend on the wall clock.
const UtcMillis kNow = MakeUtc(2024, 6, 1, 12);

// Each listing becomes one line of id, title, converted price, end time and seller name. Two
// marketplaces therefore give the same string only when those fields match in the same order.
std::string Fingerprint(const MarketplaceListings& site) {
  std::string all;
  for (const Listing& l : site.Listings())
    all += l.ItemId + l.Title + std::to_string(l.ConvertedCurrentPrice.Value) +
           std::to_string(l.EndTime) + site.SellerOf(l).UserName + '\n';
  return all;
}

TEST(CatalogueDeterminismTest, SameSeedSameListingsInAnyBuildOrder) {
  const Catalogue alone({11, 800, 1500, kNow});
  // The US marketplace is requested before EBAY-DE here, while `alone` builds only EBAY-DE. Equal
  // fingerprints therefore show that one marketplace's generated data does not depend on which
  // marketplaces were built earlier.
  const Catalogue usFirst({11, 800, 1500, kNow});
  ASSERT_NE(usFirst.ForSite("EBAY-US"), nullptr);
  EXPECT_EQ(Fingerprint(*alone.ForSite("EBAY-DE")), Fingerprint(*usFirst.ForSite("EBAY-DE")));
  // A different seed must change the data; otherwise the equality check above would pass even if
  // the seed were ignored.
  const Catalogue otherSeed({12, 800, 1500, kNow});
  EXPECT_NE(Fingerprint(*alone.ForSite("EBAY-DE")), Fingerprint(*otherSeed.ForSite("EBAY-DE")));
}

TEST(CatalogueTest, ServesKnownMarketplacesOnly) {
  const Catalogue catalogue({1, 200, 100, kNow});
  // Lower and upper case ids must return the very same object, not just equal content.
  EXPECT_EQ(catalogue.ForSite("ebay-ch"), catalogue.ForSite("EBAY-CH"));
  // An unknown id yields nullptr instead of throwing.
  EXPECT_EQ(catalogue.ForSite("EBAY-XX"), nullptr);
  EXPECT_EQ(catalogue.ForSite("EBAY-CH")->Site().Currency, "CHF");
}

// Four threads request the same marketplace at once, and all must receive one pointer, so the
// marketplace is built exactly once per catalogue.
TEST(CatalogueTest, BuildsEachMarketplaceOnceForAllThreads) {
  const Catalogue catalogue({1, 300, 1000, kNow});
  std::vector<const MarketplaceListings*> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = catalogue.ForSite("EBAY-GB"); });
  for (std::thread& t : threads) t.join();
  for (const auto* site : seen) EXPECT_EQ(site, seen.front());
}

class GeneratedListingsTest : public ::testing::Test {
 protected:
  // The third field is the listing count per marketplace, which the 5000 checked in
  // ItemNumbersAreUniqueTwelveDigitNumbers relies on.
  static void SetUpTestSuite() { catalogue_ = new Catalogue({1, 2000, 5000, kNow}); }
  static void TearDownTestSuite() { delete catalogue_; }
  // The result of ForSite is dereferenced without a check, so only known marketplace ids may be
  // passed here.
  static const MarketplaceListings& Site(const char* globalId) {
    return *catalogue_->ForSite(globalId);
  }
  static const CategoryTree& Tree() { return catalogue_->Categories(); }

  static Catalogue* catalogue_;
};

Catalogue* GeneratedListingsTest::catalogue_ = nullptr;

TEST_F(GeneratedListingsTest, ItemNumbersAreUniqueTwelveDigitNumbers) {
  // One set spans all three marketplaces, so the test requires item ids to be unique across
  // marketplaces, not just within one.
  std::set<std::string> ids;
  for (const char* globalId : {"EBAY-DE", "EBAY-US", "EBAY-PL"}) {
    ASSERT_EQ(Site(globalId).Listings().size(), 5000u);
    for (const Listing& l : Site(globalId).Listings()) {
      EXPECT_EQ(l.ItemId.size(), 12u);
      EXPECT_EQ(l.ItemId.find_first_not_of("0123456789"), std::string::npos) << l.ItemId;
      EXPECT_TRUE(ids.insert(l.ItemId).second) << "twice: " << l.ItemId;
      EXPECT_EQ(l.GalleryUrl, "/pictures/" + l.ItemId + ".jpg");
      EXPECT_EQ(l.GlobalId, globalId);
      // FindListing must return the address of the stored element itself, not a copy.
      EXPECT_EQ(Site(globalId).FindListing(l.ItemId), &l);
    }
  }
  // Lookups are per marketplace: an id generated for the US marketplace is not found on the German
  // one.
  EXPECT_EQ(Site("EBAY-DE").FindListing(Site("EBAY-US").Listings()[0].ItemId), nullptr);
  EXPECT_EQ(Site("EBAY-DE").Listings()[0].ViewItemUrl,
            "https://www.ebay.de/itm/" + Site("EBAY-DE").Listings()[0].ItemId);
}

TEST_F(GeneratedListingsTest, EveryListingIsActiveAndSomeAreNewOrEndingSoon) {
  int startedToday = 0, endingThisHour = 0;
  for (const Listing& l : Site("EBAY-DE").Listings()) {
    EXPECT_LT(l.StartTime, kNow);
    EXPECT_GT(l.EndTime, kNow);
    EXPECT_LE(l.EndTime - l.StartTime, 30 * kDay);
    // The comparison yields a bool that adds 0 or 1. With 5000 listings, more than 100 must have
    // started within a day and more than 100 must end within the hour.
    startedToday += kNow - l.StartTime <= kDay;
    endingThisHour += l.EndTime - kNow <= kHour;
  }
  EXPECT_GT(startedToday, 100);
  EXPECT_GT(endingThisHour, 100);
}

TEST_F(GeneratedListingsTest, ListingTypesCarryTheirOwnPriceFields) {
  std::set<ListingType> types;
  for (const Listing& l : Site("EBAY-DE").Listings()) {
    types.insert(l.Type);
    // Auctions with and without buy-it-now carry a bid count, and only the buy-it-now kind carries
    // a separate buy-it-now price, which must exceed the current price.
    const bool auction = l.Type == ListingType::Auction || l.Type == ListingType::AuctionWithBIN;
    EXPECT_EQ(l.BidCount.has_value(), auction) << l.ItemId;
    EXPECT_EQ(l.BuyItNowPrice.has_value(), l.Type == ListingType::AuctionWithBIN) << l.ItemId;
    if (l.BuyItNowPrice) {
      EXPECT_GT(l.BuyItNowPrice->Value, l.CurrentPrice.Value) << l.ItemId;
    }
    if (l.Type == ListingType::StoreInventory) {
      EXPECT_FALSE(Site("EBAY-DE").SellerOf(l).StoreName.empty());
    }
    if (l.Type == ListingType::Classified) {
      EXPECT_TRUE(l.LocalPickup && !l.ShippingServiceCost);
    }
    EXPECT_GE(l.Quantity, 1);
  }
  // Every listing type must occur at least once, which the set of seen types proves when its size
  // equals the type count.
  EXPECT_EQ(types.size(), static_cast<size_t>(kListingTypeCount));
}

TEST_F(GeneratedListingsTest, PricesAreInTheSellersCurrencyAndConvertedToTheMarketplaces) {
  int foreign = 0, freeShipping = 0, paidShipping = 0;
  const MarketplaceListings& site = Site("EBAY-CH");
  for (const Listing& l : site.Listings()) {
    // The result is dereferenced, so every seller's country must map to a marketplace.
    const Marketplace& home = *MarketplaceOfCountry(site.SellerOf(l).Country);
    EXPECT_EQ(l.CurrentPrice.Currency, home.Currency);
    EXPECT_EQ(l.ConvertedCurrentPrice.Currency, "CHF");
    // The converted price must equal a fresh ConvertPrice from the seller's home marketplace to
    // the Swiss one, within the few-ulp tolerance of EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(l.ConvertedCurrentPrice.Value,
                     ConvertPrice(l.CurrentPrice.Value, home, site.Site()));
    EXPECT_GT(l.CurrentPrice.Value, 0);
    foreign += home.Currency != "CHF";
    // Listings without any shipping cost count as neither free nor paid.
    if (l.ShippingServiceCost) (l.ShippingServiceCost->Value == 0 ? freeShipping : paidShipping)++;
  }
  EXPECT_GT(foreign, 100);
  EXPECT_GT(freeShipping, 500);
  EXPECT_GT(paidShipping, 500);
}

TEST_F(GeneratedListingsTest, ListingsLieInLeafCategoriesOfTheTree) {
  int secondary = 0;
  for (const Listing& l : Site("EBAY-DE").Listings()) {
    const Category* primary = Tree().Find(l.PrimaryCategoryId);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->Leaf);
    EXPECT_EQ(l.PrimaryCategoryName, primary->Name);
    // A secondary id of 0 means the listing has no secondary category. Any other value must be a
    // different leaf of the tree.
    if (l.SecondaryCategoryId == 0) continue;
    ++secondary;
    ASSERT_NE(Tree().Find(l.SecondaryCategoryId), nullptr);
    EXPECT_TRUE(Tree().Find(l.SecondaryCategoryId)->Leaf);
    EXPECT_NE(l.SecondaryCategoryId, l.PrimaryCategoryId);
  }
  EXPECT_GT(secondary, 50);
}

TEST_F(GeneratedListingsTest, SellersAreVariedAndFoundByNameInAnyCase) {
  const MarketplaceListings& site = Site("EBAY-DE");
  int commercial = 0, topRated = 0, stores = 0;
  std::set<std::string> names;
  for (const Seller& s : site.Sellers()) {
    // Names must stay distinct after case folding, which lets FindSeller match a name in any case
    // without ambiguity.
    EXPECT_TRUE(names.insert(FoldCase(s.UserName)).second) << s.UserName;
    commercial += s.BusinessType == SellerBusinessType::Commercial;
    topRated += s.TopRatedSeller;
    if (!s.StoreName.empty()) {
      ++stores;
      EXPECT_TRUE(s.StoreUrl.starts_with("https://www.ebay.de/str/")) << s.StoreUrl;
    }
    EXPECT_GE(s.PositiveFeedbackPercent, 0.0);
    EXPECT_LE(s.PositiveFeedbackPercent, 100.0);
  }
  EXPECT_GT(commercial, 0);
  EXPECT_LT(commercial, static_cast<int>(site.Sellers().size()));
  EXPECT_GT(topRated, 0);
  EXPECT_GT(stores, 0);
  std::string shouting = site.Sellers()[5].UserName;
  // std::toupper is given an unsigned char value, because passing a negative char is undefined.
  // The upper-cased name must still find seller 5.
  for (char& c : shouting) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(site.FindSeller(shouting), 5u);
}

TEST_F(GeneratedListingsTest, LocationsMatchTheSellers) {
  const MarketplaceListings& site = Site("EBAY-DE");
  for (const Listing& l : site.Listings()) {
    const Seller& s = site.SellerOf(l);
    EXPECT_EQ(l.Country, s.Country);
    EXPECT_EQ(l.PostalCode, s.PostalCode);
    // A location is the seller's city followed by a comma and more text. A postal code may be
    // empty, but when present it must be valid for the listing's country.
    EXPECT_TRUE(l.Location.starts_with(s.City + ", ")) << l.Location;
    if (!l.PostalCode.empty()) {
      EXPECT_TRUE(IsValidPostalCode(l.Country, l.PostalCode)) << l.PostalCode;
    }
  }
  // Only the first listing is checked: its location text must not name the country.
  EXPECT_EQ(site.Listings()[0].Location.find("Germany"), std::string::npos);
}

TEST_F(GeneratedListingsTest, OptionsAndConditionsOccurWhereTheyBelong) {
  const auto count = [](const MarketplaceListings& site, auto predicate) {
    return std::count_if(site.Listings().begin(), site.Listings().end(), predicate);
  };
  const MarketplaceListings& de = Site("EBAY-DE");
  const MarketplaceListings& us = Site("EBAY-US");
  EXPECT_GT(count(de, [](const Listing& l) { return l.EBayPlusEnabled; }), 0);
  // EBayPlusEnabled appears on some German listings and never on US ones, so options depend on the
  // marketplace.
  EXPECT_EQ(count(us, [](const Listing& l) { return l.EBayPlusEnabled; }), 0);
  EXPECT_GT(count(de, [](const Listing& l) { return l.BestOfferEnabled; }), 0);
  EXPECT_GT(count(de, [](const Listing& l) { return l.ReturnsAccepted; }), 0);
  EXPECT_GT(count(de,
                  [](const Listing& l) {
                    // std::find compares each payment method with the string literal using ==.
                    return std::find(l.PaymentMethods.begin(), l.PaymentMethods.end(), "PayPal") !=
                           l.PaymentMethods.end();
                  }),
            2500);
  EXPECT_GT(count(de, [](const Listing& l) { return l.ConditionDisplayName == "Neu"; }), 1000);
  EXPECT_GT(count(de, [](const Listing& l) { return l.ConditionDisplayName == "Gebraucht"; }),
            1000);
  EXPECT_GT(count(us, [](const Listing& l) { return l.ConditionDisplayName == "Used"; }), 1000);
  // Condition names are localised per marketplace, and a ConditionId of 0 still occurs on some
  // listings.
  EXPECT_GT(count(de, [](const Listing& l) { return l.ConditionId == 0; }), 0);
  EXPECT_GT(count(de, [](const Listing& l) { return !l.Subtitle.empty(); }), 0);
}

TEST_F(GeneratedListingsTest, GermanMarketplacesHaveGermanAndEnglishTitles) {
  std::set<std::string> germanOnly, englishOnly;
  for (const Topic& t : Topics())
    for (const Product& p : t.Products)
      if (p.German != p.English) {
        germanOnly.insert(FoldCase(p.German));
        englishOnly.insert(FoldCase(p.English));
      }
  const auto titlesWith = [](const MarketplaceListings& site, const std::set<std::string>& names) {
    int n = 0;
    for (const Listing& l : site.Listings()) {
      const std::string title = FoldCase(l.Title);
      n += std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return title.find(name) != std::string::npos;
      });
    }
    return n;
  };
  EXPECT_GT(titlesWith(Site("EBAY-DE"), germanOnly), 2500);
  // German marketplace titles are mostly German, yet more than 250 of 5000 use an English product
  // name.
  EXPECT_GT(titlesWith(Site("EBAY-DE"), englishOnly), 250);
  EXPECT_GT(titlesWith(Site("EBAY-US"), englishOnly), 2500);
}

// Long product names are far enough from every other word of a title that one slip away from
// one of them means a deliberate typo.
TEST_F(GeneratedListingsTest, SomeTitlesAreMisspelled) {
  std::set<std::string> products;
  for (const Topic& t : Topics())
    for (const Product& p : t.Products)
      for (std::string_view name : {p.German, p.English})
        for (const std::string& w : SplitWords(name))
          if (w.size() >= 7) products.insert(w);
  int misspelled = 0;
  for (const Listing& l : Site("EBAY-DE").Listings()) {
    // A listing counts once however many of its words are one slip from a product word.
    const auto words = SplitWords(l.Title);
    misspelled += std::any_of(words.begin(), words.end(), [&](const std::string& w) {
      return std::any_of(products.begin(), products.end(),
                         [&](const std::string& p) { return testing::OneSlipAway(p, w); });
    });
  }
  EXPECT_GT(misspelled, 10);
}

TEST_F(GeneratedListingsTest, SomeOffersAreListedTwice) {
  const MarketplaceListings& site = Site("EBAY-DE");
  int duplicates = 0;
  for (size_t i = 0; i < site.Listings().size(); ++i) {
    // DuplicateGroup returns the index of the first listing in the group, so a listing that is its
    // own first is an original and is skipped.
    const uint32_t first = site.DuplicateGroup(i);
    if (first == i) continue;
    ++duplicates;
    const Listing& a = site.Listings()[first];
    const Listing& b = site.Listings()[i];
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.SellerIndex, b.SellerIndex);
    // A duplicate repeats the title and seller of its first listing but gets its own item id.
    EXPECT_NE(a.ItemId, b.ItemId);
  }
  EXPECT_GT(duplicates, 50);
}

}  // namespace
}  // namespace sandbox
