/*
 * These tests check the sandbox's search filters against TinyCatalogue, a small fixed catalogue
 * whose listings are named by letters. Each request is built from item filters, category IDs,
 * keywords or a buyer postal code, and Found returns the letters it keeps in catalogue order,
 * which are compared with an expected string. The parameterised table covers one filter family per
 * row, with CaseName turning the family into the test name. The other tests combine categories
 * with keywords and filters, and MaxDistance with postal codes. End-time bounds are derived from
 * kTinyNow, so the expected letters do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "case_name.h"

#include "tests/sandbox/tiny_catalogue.h"

namespace sandbox {
namespace {

using testing::kTinyNow;
using testing::TinyCatalogue;
using testing::WithFilters;

// family names the case in messages and test names. filters holds each filter's name with its
// values.
struct FilterCase {
  const char* family;
  std::vector<ItemFilter> filters;
  const char* found;  // letters of the tiny catalogue, in catalogue order
};

class ItemFilterTest : public ::testing::TestWithParam<FilterCase> {
 protected:
  // A function-local static catalogue is built once on first use and shared, read only, by all
  // table rows.
  static const TinyCatalogue& Catalogue() {
    static const TinyCatalogue catalogue;
    return catalogue;
  }
};

TEST_P(ItemFilterTest, KeepsExactlyTheAcceptedListings) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(Catalogue().Found(WithFilters(c.filters)), c.found) << c.family;
}

// The end-time bounds are ISO UTC text relative to the catalogue's fixed now. For example,
// kInTwoDays is kTinyNow plus 2 * kDay.
const std::string kInOneHour = FormatIsoUtc(kTinyNow + kHour);
const std::string kInTwoDays = FormatIsoUtc(kTinyNow + 2 * kDay);
const std::string kInThreeDays = FormatIsoUtc(kTinyNow + 3 * kDay);
const std::string kInFiveDays = FormatIsoUtc(kTinyNow + 5 * kDay);

// Values within one filter are alternatives, and separate filters must all hold: MinPrice 10 with
// MaxPrice 36 gives EFH, the listings in both ranges. MinPrice 175.5 and MaxPrice 175.49 split the
// catalogue into ABCIJ and DEFGH. Seller and PaymentMethod ignore case, and fixed-price listings
// count as having no bids. Hiding duplicates drops J, but once EndTimeFrom has removed A, J is
// kept, so duplicates are judged after the other filters.
INSTANTIATE_TEST_SUITE_P(
    Families, ItemFilterTest,
    ::testing::Values(
        FilterCase{"no filter", {}, "ABCDEFGHIJ"},
        FilterCase{"seller, any case", {{"Seller", {"OMA_Erna"}}}, "CDH"},
        FilterCase{"several sellers", {{"Seller", {"oma_erna", "uk_gadgets"}}}, "BCDH"},
        FilterCase{"excluded sellers", {{"ExcludeSeller", {"handy-hans", "kaefer-fan"}}}, "BCDH"},
        FilterCase{"excluding an unknown seller", {{"ExcludeSeller", {"nobody"}}}, "ABCDEFGHIJ"},
        FilterCase{"top-rated sellers", {{"TopRatedSellerOnly", {"true"}}}, "AGIJ"},
        FilterCase{"top-rated off", {{"TopRatedSellerOnly", {"false"}}}, "ABCDEFGHIJ"},
        FilterCase{"feedback score", {{"FeedbackScoreMin", {"80"}}}, "ABEFGIJ"},
        FilterCase{"located in", {{"LocatedIn", {"GB"}}}, "B"},
        FilterCase{"located anywhere", {{"LocatedIn", {"WorldWide"}}}, "ABCDEFGHIJ"},
        FilterCase{"available to Austria", {{"AvailableTo", {"AT"}}}, "ABJ"},
        FilterCase{"available to the US", {{"AvailableTo", {"US"}}}, "B"},
        FilterCase{"auctions", {{"ListingType", {"Auction", "AuctionWithBIN"}}}, "BDEH"},
        FilterCase{"buy it now",
                   {{"ListingType", {"FixedPrice", "AuctionWithBIN", "StoreInventory"}}},
                   "ADFGIJ"},
        FilterCase{"shop listings", {{"ListingType", {"StoreInventory"}}}, "G"},
        FilterCase{"classified ads", {{"ListingType", {"Classified"}}}, "C"},
        FilterCase{"private sellers", {{"SellerBusinessType", {"Private"}}}, "CDEFH"},
        FilterCase{"business sellers", {{"SellerBusinessType", {"Business"}}}, "ABGIJ"},
        FilterCase{"condition new", {{"Condition", {"New"}}}, "DFG"},
        FilterCase{"condition used", {{"Condition", {"Used"}}}, "ABCEJ"},
        FilterCase{"condition ids", {{"Condition", {"7000", "1000"}}}, "DFGH"},
        FilterCase{"no condition", {{"Condition", {"Unspecified"}}}, "I"},
        FilterCase{"no bids (fixed price counts as none)", {{"MaxBids", {"0"}}}, "ACDFGHIJ"},
        FilterCase{"more than ten bids", {{"MinBids", {"11"}}}, "E"},
        FilterCase{"bid range", {{"MinBids", {"2"}}, {"MaxBids", {"10"}}}, "B"},
        FilterCase{"minimum price", {{"MinPrice", {"175.5"}}}, "ABCIJ"},
        FilterCase{"price in the marketplace's currency", {{"MaxPrice", {"175.49"}}}, "DEFGH"},
        FilterCase{"price range", {{"MinPrice", {"10"}}, {"MaxPrice", {"36"}}}, "EFH"},
        FilterCase{"quantity", {{"MinQuantity", {"2"}}}, "AGJ"},
        FilterCase{"quantity range", {{"MinQuantity", {"2"}}, {"MaxQuantity", {"3"}}}, "AJ"},
        FilterCase{"payment method", {{"PaymentMethod", {"CreditCard"}}}, "B"},
        FilterCase{"payment method, any case", {{"PaymentMethod", {"paypal"}}}, "ABDFGHIJ"},
        FilterCase{"free shipping", {{"FreeShippingOnly", {"true"}}}, "AFGJ"},
        FilterCase{"local pick-up", {{"LocalPickupOnly", {"true"}}}, "CF"},
        FilterCase{"best offer", {{"BestOfferOnly", {"true"}}}, "AJ"},
        FilterCase{"duplicates hidden", {{"HideDuplicateItems", {"true"}}}, "ABCDEFGHI"},
        FilterCase{"duplicates hidden, first one filtered out",
                   {{"EndTimeFrom", {kInThreeDays}}, {"HideDuplicateItems", {"true"}}},
                   "CFGHIJ"},
        FilterCase{"ending within the hour", {{"EndTimeTo", {kInOneHour}}}, "B"},
        FilterCase{"ending from two days on", {{"EndTimeFrom", {kInTwoDays}}}, "ACFGHIJ"},
        FilterCase{"ending in a range",
                   {{"EndTimeFrom", {kInTwoDays}}, {"EndTimeTo", {kInFiveDays}}},
                   "ACJ"},
        FilterCase{"unknown filter names are ignored", {{"Colour", {"red"}}}, "ABCDEFGHIJ"},
        FilterCase{"all at once",
                   {{"Seller", {"handy-hans"}},
                    {"FreeShippingOnly", {"true"}},
                    {"Condition", {"New"}},
                    {"HideDuplicateItems", {"true"}}},
                   "G"}),
    [](const auto& info) { return CaseName(info.param.family); });

TEST(CategoryFilterTest, IncludesDescendantsAndSecondaryCategories) {
  const TinyCatalogue catalogue;
  // Each query carries only category IDs, with no keywords or filters.
  auto inCategories = [&](std::vector<std::string> ids) {
    SearchRequest r;
    r.CategoryIds = std::move(ids);
    return catalogue.Found(r);
  };
  // A category takes in its descendants: 100 finds ABGHIJ, its child 110 finds part of that, and
  // 112 finds G alone. Two IDs are alternatives, so 200 and 400 find CD.
  EXPECT_EQ(inCategories({"100"}), "ABGHIJ");  // Elektronik with Handys, Smartphones, ...
  EXPECT_EQ(inCategories({"110"}), "ABGHJ");
  EXPECT_EQ(inCategories({"112"}), "G");
  EXPECT_EQ(inCategories({"310"}), "EF");  // E is filed under "Figuren" as its second category
  EXPECT_EQ(inCategories({"200", "400"}), "CD");
}

TEST(CategoryFilterTest, CombinesWithKeywordsAndFilters) {
  const TinyCatalogue catalogue;
  // The keyword alternatives within category 300 find EF, and adding the Auction filter narrows
  // that to E.
  SearchRequest r = testing::WithKeywords("(käfer, iphone)");
  r.CategoryIds = {"300"};
  EXPECT_EQ(catalogue.Found(r), "EF");
  r.ItemFilters = {{"ListingType", {"Auction"}}};
  EXPECT_EQ(catalogue.Found(r), "E");
}

TEST(DistanceFilterTest, KeepsListingsWithinTheRadiusOfTheBuyersPostalCode) {
  const TinyCatalogue catalogue;
  SearchRequest r = WithFilters({{"MaxDistance", {"10"}}});
  r.BuyerPostalCode = "10119";  // Berlin: the Berlin sellers are a few km away
  // Distance is measured from the buyer's postal code, so the same 10 km radius finds different
  // listings around Berlin and around München. Even at 2000 km B stays out, because it lies in
  // another country.
  EXPECT_EQ(catalogue.Found(r), "AEFGIJ");
  r.BuyerPostalCode = "80333";  // München
  EXPECT_EQ(catalogue.Found(r), "CDH");
  r.ItemFilters = {{"MaxDistance", {"2000"}}};  // far, but the UK listing is in another country
  EXPECT_EQ(catalogue.Found(r), "ACDEFGHIJ");
}

TEST(DistanceFilterTest, PostalCodeAloneRestrictsNothing) {
  const TinyCatalogue catalogue;
  SearchRequest r;
  // A postal code without MaxDistance filters nothing.
  r.BuyerPostalCode = "10119";
  EXPECT_EQ(catalogue.Found(r), "ABCDEFGHIJ");
}

}  // namespace
}  // namespace sandbox
