/*
 * Tests RowFromSearchItem, which turns one search-result item into a TResultRow, and the helpers
 * TotalPrice and ListingTypeCode. Each fixture test fills the fixture's item element by element
 * and calls Row(). Row() converts the item with the fake category lookup and a fixed ingest time,
 * and the test then checks the row's fields. The price tests trace which price fills which field
 * for each listing type, and how the total adds the lower positive price to shipping. Other tests
 * cover flags, codes, text widths and categories. RowTimesTest sets TZ in SetUp and restores it in
 * TearDown, so the local-time conversion sees a fixed offset.
 */
#include "search/result_ingestion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

// One hour as a fraction of a day; ages built from it are subtracted directly from kIngestNow, so
// 23 * kHour is just under one day.
constexpr double kHour = 1.0 / 24;
// A fixed "now" is passed to every conversion, so the recency checks never depend on the clock.
const platform::TDateTime kIngestNow = platform::EncodeDateTime(2024, 3, 5, 17, 4, 9);

// The category cache as the data module answers it: exact ids only.
class TFakeCategories : public TCategoryLookup {
 public:
  // A later Add for the same id overwrites the earlier name and path.
  void Add(const std::string& id, const std::string& name, const std::string& path) { FRows[id] = {name, path}; }
  // Finds exact keys only: any other id form misses, returns false and leaves name and path as
  // they were.
  bool Find(const std::string& categoryId, std::string& name, std::string& path) const override {
    const auto it = FRows.find(categoryId);
    if (it == FRows.end()) return false;
    // Fills both output parameters from the stored pair in one assignment.
    std::tie(name, path) = it->second;
    return true;
  }

 private:
  // Keyed by category id; each value holds the name, then the path.
  std::map<std::string, std::pair<std::string, std::string>> FRows;
};

class RowFromSearchItemTest : public ::testing::Test {
 protected:
  // Converts afresh on each call, so a test can change item and call Row() again to see the new
  // result.
  TResultRow Row() const { return RowFromSearchItem(item, categories, kIngestNow); }
  // Sets the currency along with the value, because the currency tests check which amount's
  // currency reaches the row.
  static void SetAmount(TeBayF_Amount* amount, double value, const char* currency) {
    amount->SetValue(value);
    amount->currencyId()->SetValue(currency);
  }

  // Starts empty for each test; the table-driven tests call Clear() between cases so elements from
  // one case do not carry into the next.
  TeBayF_SearchItem item;
  TFakeCategories categories;
};

// -- Prices and the total ----------------------------------------------------------------------

TEST_F(RowFromSearchItemTest, SellingPriceLandsByListingTypeAndBuyItNowPriceReplacesIt) {
  // An empty optional input means the element is left unset; an empty expectation means the field
  // must stay null.
  struct Case {
    const char* Type;  // null: no listing type
    std::optional<double> Selling, BuyItNow, Shipping;
    std::optional<double> ExpectedBuyItNow, ExpectedCurrent;
    double ExpectedTotal;
  };
  // FixedPrice, StoreInventory and Classified put the selling price into BuyItNowPrice; Auction,
  // AuctionWithBIN, absent and unknown types put it into CurrentPrice. Example: FixedPrice 10 with
  // shipping 4.5 gives BuyItNowPrice 10 and a total of 14.5. AuctionWithBIN 20 with Buy It Now 50
  // keeps 20 as the current price, and the total is 20 because the lower positive price counts.
  const Case cases[] = {
      {"FixedPrice", 10, {}, 4.5, 10, {}, 14.5},
      {"AuctionWithBIN", 20, 50, {}, 50, 20, 20},
      {"Auction", 20, {}, 1, {}, 20, 21},
      {"StoreInventory", 7, {}, {}, 7, {}, 7},
      {"Classified", 3, {}, {}, 3, {}, 3},
      {nullptr, 5, {}, {}, {}, 5, 5},        // no type: a bid price
      {"Chinese", 5, {}, {}, {}, 5, 5},      // unknown type: a bid price
      {"FixedPrice", 10, 12, {}, 12, {}, 12},  // the Buy It Now price wins the field
      {"Auction", 0, 30, {}, 30, 0, 30},     // no bid yet: the Buy It Now price counts
      {"Auction", {}, {}, 3, {}, {}, 3},     // no price at all: the shipping cost only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Type ? c.Type : "(none)") << " " << c.Selling.value_or(-1) << "/"
                                    << c.BuyItNow.value_or(-1));
    // Without this reset, an element set by an earlier case would leak into this one.
    item.Clear();
    if (c.Type) item.listingInfo()->listingType()->SetValue(c.Type);
    if (c.Selling) SetAmount(item.sellingStatus()->currentPrice(), *c.Selling, "EUR");
    if (c.BuyItNow) SetAmount(item.listingInfo()->buyItNowPrice(), *c.BuyItNow, "EUR");
    if (c.Shipping) SetAmount(item.shippingInfo()->shippingServiceCost(), *c.Shipping, "EUR");
    const TResultRow row = Row();
    EXPECT_EQ(row.BuyItNowPrice, c.ExpectedBuyItNow);
    EXPECT_EQ(row.CurrentPrice, c.ExpectedCurrent);
    // The shipping cost is copied as it is, including its absence.
    EXPECT_EQ(row.ShippingCost, c.Shipping);
    EXPECT_EQ(row.Gesamt, c.ExpectedTotal);
  }
}

// Each step adds or removes one amount on the same item, so the expectations build on the previous
// step. Once a Buy It Now price is present, the row's currency is the currency of that price: GBP
// at 40, then CHF once the converted 45 takes precedence, while the current price stays at the
// plain 13.
TEST_F(RowFromSearchItemTest, ConvertedPricesArePreferredAndCurrencyFollowsThePriceUsed) {
  SetAmount(item.sellingStatus()->currentPrice(), 13, "USD");
  SetAmount(item.sellingStatus()->convertedCurrentPrice(), 11.5, "EUR");
  item.listingInfo()->listingType()->SetValue("Auction");
  TResultRow row = Row();
  EXPECT_EQ(row.CurrentPrice, 11.5);
  EXPECT_EQ(row.Currency, "EUR");

  // With the converted amount removed, the plain price and its currency are used.
  item.sellingStatus()->convertedCurrentPrice()->Clear();
  row = Row();
  EXPECT_EQ(row.CurrentPrice, 13);
  EXPECT_EQ(row.Currency, "USD");

  SetAmount(item.listingInfo()->buyItNowPrice(), 40, "GBP");
  row = Row();
  EXPECT_EQ(row.BuyItNowPrice, 40);
  EXPECT_EQ(row.Currency, "GBP");

  SetAmount(item.listingInfo()->convertedBuyItNowPrice(), 45, "CHF");
  row = Row();
  EXPECT_EQ(row.BuyItNowPrice, 45);
  EXPECT_EQ(row.CurrentPrice, 13);
  EXPECT_EQ(row.Currency, "CHF");
}

// Tests TotalPrice on rows built by hand, with no item or conversion involved.
TEST(TotalPrice, CountsTheLowerPositivePricePlusShipping) {
  struct Case {
    std::optional<double> BuyItNow, Current, Shipping;
    double Total;
  };
  // The Buy It Now price is used unless the current price is positive and strictly lower, and
  // non-positive prices are ignored. Traces: {10, 15, 1} gives 10 + 1 = 11. {0, 5, 1} ignores 0,
  // giving 5 + 1 = 6. {-2, 4} gives 4. A tie {10, 10, 2} keeps 10, giving 12. All absent gives 0.
  const Case cases[] = {
      {10, {}, 4.5, 14.5}, {50, 20, {}, 20},  {10, 15, 1, 11},  // the current price only when lower
      {0, 5, 1, 6},        {{}, {}, {}, 0},   {{}, {}, 2.5, 2.5},
      {10, -3, {}, 10},    {-2, 4, {}, 4},    {{}, 7, 0, 7},
      {10, 10.5, {}, 10},  {10, 9.5, {}, 9.5}, {10, 10, 2, 12},
  };
  for (const Case& c : cases) {
    TResultRow row;
    row.BuyItNowPrice = c.BuyItNow;
    row.CurrentPrice = c.Current;
    row.ShippingCost = c.Shipping;
    EXPECT_DOUBLE_EQ(TotalPrice(row), c.Total)
        << c.BuyItNow.value_or(-99) << " " << c.Current.value_or(-99) << " " << c.Shipping.value_or(-99);
  }
}

TEST(TotalPrice, AddsInCentsSoTheTotalIsThePriceShown) {
  struct Case {
    double Price, Shipping, Total;
  };
  // Each pair's binary sum misses the decimal total.
  const Case cases[] = {{12.5, 4.99, 17.49}, {0.1, 0.2, 0.3}, {2.2, 1.1, 3.3}};
  for (const Case& c : cases) {
    // Guards each case: if the binary sum already equalled the total, the case would prove
    // nothing.
    ASSERT_NE(c.Price + c.Shipping, c.Total);
    TResultRow row;
    row.BuyItNowPrice = c.Price;
    row.ShippingCost = c.Shipping;
    EXPECT_EQ(TotalPrice(row), c.Total) << c.Price << " + " << c.Shipping;
  }
}

// -- Codes, flags and texts --------------------------------------------------------------------

TEST(ListingTypeCode, MapsEbayTypesWithoutRegardToCase) {
  // Matching ignores case but is otherwise exact, so the empty text and "Auction " with a trailing
  // blank give 0. AdFormat and Classified share code 5.
  const std::pair<const char*, int> cases[] = {
      {"StoreInventory", 1}, {"Auction", 2},    {"FixedPrice", 3}, {"AuctionWithBIN", 4},
      {"AdFormat", 5},       {"Classified", 5}, {"auction", 2},    {"FIXEDPRICE", 3},
      {"adformat", 5},       {"", 0},           {"Chinese", 0},    {"Auction ", 0},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(ListingTypeCode(text), code) << '"' << text << '"';
}

// A type that ListingTypeCode maps to 0 is stored as null, not 0; the lower-case "auctionwithbin"
// still gives 4.
TEST_F(RowFromSearchItemTest, ListingTypeIsNullForUnknownOrAbsentTypes) {
  EXPECT_EQ(Row().ListingType, std::nullopt);
  item.listingInfo()->listingType()->SetValue("LeadGeneration");
  EXPECT_EQ(Row().ListingType, std::nullopt);
  item.listingInfo()->listingType()->SetValue("auctionwithbin");
  EXPECT_EQ(Row().ListingType, 4);
}

// An absent count and a zero count both leave the field null.
TEST_F(RowFromSearchItemTest, BidCountIsStoredOnlyAboveZero) {
  EXPECT_EQ(Row().BidCount, std::nullopt);
  item.sellingStatus()->bidCount()->SetValue(0);
  EXPECT_EQ(Row().BidCount, std::nullopt);
  item.sellingStatus()->bidCount()->SetValue(7);
  EXPECT_EQ(Row().BidCount, 7);
}

// New() appends a payment method, so the third check has both methods in the list, and one match
// is enough for "Y".
TEST_F(RowFromSearchItemTest, PayPalIsAnyPaymentMethodNamedPayPalInAnyCase) {
  EXPECT_EQ(Row().PayPal, "N");
  item.paymentMethod()->New()->SetValue("CashOnPickup");
  EXPECT_EQ(Row().PayPal, "N");
  item.paymentMethod()->New()->SetValue("paypal");
  EXPECT_EQ(Row().PayPal, "Y");
}

// Each flag passes through three states (absent, false, true); only true gives "Y".
TEST_F(RowFromSearchItemTest, YesNoFlagsAreYesOnlyWhenPresentAndTrue) {
  TResultRow row = Row();
  EXPECT_EQ(row.TopRatedSeller, "N");
  EXPECT_EQ(row.BestOfferEnabled, "N");
  EXPECT_EQ(row.eBayPlus, "N");

  item.sellerInfo()->topRatedSeller()->SetValue(false);
  item.listingInfo()->bestOfferEnabled()->SetValue(false);
  item.eBayPlusEnabled()->SetValue(false);
  row = Row();
  EXPECT_EQ(row.TopRatedSeller, "N");
  EXPECT_EQ(row.BestOfferEnabled, "N");
  EXPECT_EQ(row.eBayPlus, "N");

  item.sellerInfo()->topRatedSeller()->SetValue(true);
  item.listingInfo()->bestOfferEnabled()->SetValue(true);
  item.eBayPlusEnabled()->SetValue(true);
  row = Row();
  EXPECT_EQ(row.TopRatedSeller, "Y");
  EXPECT_EQ(row.BestOfferEnabled, "Y");
  EXPECT_EQ(row.eBayPlus, "Y");
}

TEST_F(RowFromSearchItemTest, RecentListingStartedAtMostOneDayAgo) {
  // The line's comment holds because the zero date lies far more than a day before kIngestNow.
  EXPECT_EQ(Row().RecentListing, "N");  // no start: counted from the zero date
  const std::pair<double, const char*> cases[] = {
      {25 * kHour, "N"}, {23 * kHour, "Y"}, {0, "Y"}, {-2 * kHour, "Y"}, {30 * 24 * kHour, "N"}};
  for (const auto& [age, recent] : cases) {
    // The start is set as local time, so the time zone does not shift the age.
    item.listingInfo()->startTime()->SetAsLocalDateTime(kIngestNow - age);
    EXPECT_EQ(Row().RecentListing, recent) << age * 24 << " h";
  }
}

// Only "new" and "used", in any case, are translated; every other text, including an already
// German "Neu", is stored unchanged.
TEST_F(RowFromSearchItemTest, ConditionNamesNewAndUsedInGerman) {
  EXPECT_EQ(Row().Condition, std::nullopt);
  const std::pair<const char*, const char*> cases[] = {
      {"new", "Neu"},
      {"New", "Neu"},
      {"USED", "Gebraucht"},
      {"Used", "Gebraucht"},
      {"New other (see details)", "New other (see details)"},
      {"For parts or not working", "For parts or not working"},
      {"Neu", "Neu"},
  };
  for (const auto& [text, stored] : cases) {
    item.condition()->conditionDisplayName()->SetValue(text);
    EXPECT_EQ(Row().Condition, stored) << text;
  }
}

// -- Categories --------------------------------------------------------------------------------

TEST_F(RowFromSearchItemTest, CategoriesTakeNameAndPathFromTheCache) {
  // Each cache entry holds an id, its short name and its full path.
  categories.Add("1002", "Tolkien", "Bücher/Belletristik/Fantasy/Tolkien");
  categories.Add("267", "Bücher", "Bücher");
  item.primaryCategory()->categoryId()->SetValue("1002");
  item.secondaryCategory()->categoryId()->SetValue("267");
  const TResultRow row = Row();
  EXPECT_EQ(row.Category, "Tolkien");
  EXPECT_EQ(row.CategoryPath, "Bücher/Belletristik/Fantasy/Tolkien");
  EXPECT_EQ(row.Category2, "Bücher");
  EXPECT_EQ(row.CategoryPath2, "Bücher");
}

// When the lookup misses, both the name and the path hold "Unbekannt (#" followed by the id and
// ")".
TEST_F(RowFromSearchItemTest, UnknownCategoriesAreNamedByTheirNumber) {
  categories.Add("267", "Bücher", "Bücher");
  item.primaryCategory()->categoryId()->SetValue("123");
  item.secondaryCategory()->categoryId()->SetValue("99999");
  TResultRow row = Row();
  EXPECT_EQ(row.Category, "Unbekannt (#123)");
  EXPECT_EQ(row.CategoryPath, "Unbekannt (#123)");
  EXPECT_EQ(row.Category2, "Unbekannt (#99999)");
  EXPECT_EQ(row.CategoryPath2, "Unbekannt (#99999)");

  // The path takes the name as stored, cut to the name's width.
  item.primaryCategory()->categoryId()->SetValue("123456789012345678901234");
  // The 24-digit id makes the fallback too long. The name keeps 30 characters: 12 for "Unbekannt
  // (#" plus 18 digits, so the closing parenthesis is lost.
  row = Row();
  EXPECT_EQ(row.Category, "Unbekannt (#123456789012345678");
  EXPECT_EQ(row.CategoryPath, row.Category);
}

TEST_F(RowFromSearchItemTest, AbsentCategoriesStayNull) {
  // Only the category id is looked up. A name without an id leaves all four fields null.
  item.primaryCategory()->categoryName()->SetValue("Bücher");  // the name alone is not read
  const TResultRow row = Row();
  EXPECT_EQ(row.Category, std::nullopt);
  EXPECT_EQ(row.CategoryPath, std::nullopt);
  EXPECT_EQ(row.Category2, std::nullopt);
  EXPECT_EQ(row.CategoryPath2, std::nullopt);
}

// -- Plain fields ------------------------------------------------------------------------------

TEST_F(RowFromSearchItemTest, AnEmptyItemGivesNullFieldsAndNoFlags) {
  // Nr is a plain string, so it comes out empty rather than null; with no prices the total is 0.
  const TResultRow row = Row();
  EXPECT_EQ(row.Nr, "");
  EXPECT_EQ(row.Title, std::nullopt);
  EXPECT_EQ(row.Currency, std::nullopt);
  EXPECT_EQ(row.FeedbackScore, std::nullopt);
  EXPECT_EQ(row.StartTime, std::nullopt);
  EXPECT_EQ(row.EndTime, std::nullopt);
  EXPECT_EQ(row.StoreURL, std::nullopt);
  EXPECT_EQ(row.Picture, std::nullopt);
  EXPECT_EQ(row.Gesamt, 0);
}

TEST_F(RowFromSearchItemTest, CopiesEachElementIntoItsOwnField) {
  item.itemId()->SetValue("284567123456");
  item.title()->SetValue("Fahrradschloss Kette");
  item.subtitle()->SetValue("Neu & OVP");
  item.postalCode()->SetValue("10115");
  item.country()->SetValue("DE");
  item.location()->SetValue("Berlin,Deutschland");
  item.galleryURL()->SetValue("https://i.ebayimg.com/thumbs/1.jpg");
  item.sellerInfo()->sellerUserName()->SetValue("radhaus-berlin");
  // 3000000000 lies beyond the 32-bit int range, so the score must survive as a 64-bit value.
  item.sellerInfo()->feedbackScore()->SetValue(int64_t{3000000000});
  item.sellerInfo()->positiveFeedbackPercent()->SetValue(99.8);
  item.storeInfo()->storeName()->SetValue("Radhaus");
  item.storeInfo()->storeURL()->SetValue("https://stores.ebay.de/radhaus");
  const TResultRow row = Row();
  EXPECT_EQ(row.Nr, "284567123456");
  EXPECT_EQ(row.Title, "Fahrradschloss Kette");
  EXPECT_EQ(row.SubTitle, "Neu & OVP");
  EXPECT_EQ(row.PostalCode, "10115");
  EXPECT_EQ(row.Land, "DE");
  EXPECT_EQ(row.Location, "Berlin,Deutschland");
  EXPECT_EQ(row.GalleryUrl, "https://i.ebayimg.com/thumbs/1.jpg");
  EXPECT_EQ(row.SellerUserName, "radhaus-berlin");
  EXPECT_EQ(row.FeedbackScore, 3000000000);
  EXPECT_EQ(row.PositiveFeedback, 99.8);
  EXPECT_EQ(row.StoreName, "Radhaus");
  EXPECT_EQ(row.StoreURL, "https://stores.ebay.de/radhaus");
}

TEST_F(RowFromSearchItemTest, TextsAreCutToTheirWidthsInWholeCharacters) {
  // 95 x and the 5 accented letters make 100 characters. The cut counts characters, not UTF-8
  // bytes, so no letter is split. The country is cut to 2 characters.
  item.title()->SetValue(std::string(95, 'x') + "äöüßéabcdefghijklmnopq");  // 117 characters
  item.country()->SetValue("DEU");
  const TResultRow row = Row();
  EXPECT_EQ(row.Title, std::string(95, 'x') + "äöüßé");
  EXPECT_EQ(row.Land, "DE");

  // Checks the same 100-character width for the title with ASCII only.
  item.title()->SetValue(std::string(120, 'T'));
  EXPECT_EQ(Row().Title, std::string(100, 'T'));
}

// Start and end arrive in universal time and are stored in local time.
class RowTimesTest : public RowFromSearchItemTest {
 protected:
  // Saves the caller's TZ before overriding it; tzset makes the C library reread TZ for the
  // conversions that follow.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) FSavedTZ = tz;
    setenv("TZ", "VIR-2", 1);  // two hours ahead of universal time, no daylight saving time
    tzset();
  }
  void TearDown() override {
    // If TZ was unset before, it is unset again rather than left holding the test value.
    if (FSavedTZ)
      setenv("TZ", FSavedTZ->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Stays empty when TZ was not set before the test.
  std::optional<std::string> FSavedTZ;
};

// With the two-hour offset, 10:00 UTC becomes 12:00. 23:30:15.250 crosses midnight into the next
// day as 01:30:15.250, keeping its milliseconds.
TEST_F(RowTimesTest, StartAndEndAreConvertedToLocalTime) {
  item.listingInfo()->startTime()->SetW3CStringValue("2024-03-05T10:00:00.000Z");
  item.listingInfo()->endTime()->SetW3CStringValue("2024-03-12T23:30:15.250Z");
  const TResultRow row = Row();
  ASSERT_TRUE(row.StartTime && row.EndTime);
  // A tolerance is needed because times are fractions of a day held in doubles.
  EXPECT_NEAR(*row.StartTime, platform::EncodeDateTime(2024, 3, 5, 12, 0, 0), 1e-9);
  EXPECT_NEAR(*row.EndTime, platform::EncodeDateTime(2024, 3, 13, 1, 30, 15, 250), 1e-9);
}

}  // namespace
