// The pieces of the Browse API's documents: the JSON writer, Basic credentials, and one listing of
// the hand-made catalogue written as an itemSummaries entry, against texts written by hand.
#include <gtest/gtest.h>

#include "sandbox/service/base64.h"
#include "sandbox/service/browse_item.h"
#include "sandbox/service/json_writer.h"
#include "tests/sandbox/tiny_catalogue.h"

namespace sandbox {
namespace {

TEST(JsonWriterTest, EscapesWhatJsonMustAndSeparatesMembers) {
  JsonWriter json;
  // Each call returns the writer, so the chain builds one object holding a string, an int, a
  // 64-bit number, a bool and an array that nests an empty object and an empty array.
  json.BeginObject()
      .Member("text", "Zitat \"x\", Pfad C:\\tmp\nZeile\tTab \x01 Käfer")
      .Member("count", 3)
      .Member("big", int64_t{12'345'678'901})
      .Member("yes", true)
      .Key("list")
      .BeginArray()
      .String("a")
      .BeginObject()
      .EndObject()
      .BeginArray()
      .EndArray()
      .Number(-1)
      .EndArray()
      .EndObject();
  EXPECT_EQ(json.Text(),
            R"({"text":"Zitat \"x\", Pfad C:\\tmp\nZeile\tTab \u0001 Käfer","count":3,"big":12345678901,)"
            R"("yes":true,"list":["a",{},[],-1]})");
}

TEST(Base64Test, DecodesWhatItEncodesAndRefusesTheRest) {
  // Texts of 0 to 4 bytes cover every remainder of a division by three, and so every padding case.
  // The last text adds a colon and non-ASCII bytes.
  for (const std::string text : {"", "a", "ab", "abc", "abcd", "client:geheim\xC3\xA4"})
    EXPECT_EQ(Base64Decode(Base64Encode(text)), text);
  // "id:secret" has 9 bytes, three whole groups of three, so it encodes to 12 characters without
  // padding.
  EXPECT_EQ(Base64Encode("id:secret"), "aWQ6c2VjcmV0");
  EXPECT_EQ(Base64Decode("aWQ6c2VjcmV0"), "id:secret");
  EXPECT_FALSE(Base64Decode("aWQ6c2VjcmV"));   // not a multiple of four
  EXPECT_FALSE(Base64Decode("aWQ6!2VjcmV0"));  // outside the alphabet
}

class ItemSummaryTest : public ::testing::Test {
 protected:
  // tree_ is declared before listings_, so it is initialised first and can be handed to the
  // MarketplaceListings constructor.
  ItemSummaryTest()
      : tree_(testing::TinyTree()),
        listings_(*FindMarketplace("EBAY-DE"), testing::TinySellers(), testing::TinyListings(testing::TinySellers()),
                  tree_) {}

  // The letter picks the listing by position: 'A' is index 0 and 'C' is index 2. pickup_ and
  // extended_ are read at each call, so a test changes them before calling Written.
  std::string Written(char letter) const {
    JsonWriter json;
    WriteItemSummary(json, listings_.Listings()[static_cast<size_t>(letter - 'A')],
                     {listings_, tree_, "http://sbx", pickup_, extended_});
    return json.Take();
  }

  CategoryTree tree_;
  MarketplaceListings listings_;
  // Left empty, no pick-up area is given.
  std::optional<PickupArea> pickup_;
  bool extended_ = true;  // fieldgroups EXTENDED
};

TEST_F(ItemSummaryTest, FixedPriceListingWithBestOfferAndFreeShipping) {
  // The categories run from the leaf up to the top level. itemHref percent-encodes each | of the
  // itemId as %7C, and both image members take the picture path from the base URL and
  // legacyItemId.
  EXPECT_EQ(Written('A'),
            R"({"itemId":"v1|110000000001|0","title":"Apple iPhone 13 Pro 128GB blau","categories":[)"
            R"({"categoryId":"111","categoryName":"Smartphones"},{"categoryId":"110","categoryName":"Handys"},)"
            R"({"categoryId":"100","categoryName":"Elektronik"}],"leafCategoryIds":["111"],)"
            R"("image":{"imageUrl":"http://sbx/pictures/110000000001.png"},)"
            R"("thumbnailImages":[{"imageUrl":"http://sbx/pictures/110000000001.png"}],)"
            R"("price":{"value":"599.00","currency":"EUR"},"buyingOptions":["FIXED_PRICE","BEST_OFFER"],)"
            R"("itemHref":"http://sbx/buy/browse/v1/item/v1%7C110000000001%7C0",)"
            R"("seller":{"username":"handy-hans","feedbackPercentage":"99.0","feedbackScore":1500,)"
            R"("sellerAccountType":"BUSINESS"},"condition":"","conditionId":"3000",)"
            R"("shippingOptions":[{"shippingCostType":"FIXED","shippingCost":{"value":"0.00","currency":"EUR"}}],)"
            R"("itemLocation":{"postalCode":"101**","country":"DE","city":"Berlin"},"itemWebUrl":"",)"
            R"("itemCreationDate":"2024-05-30T12:00:00.000Z","itemOriginDate":"2024-05-30T12:00:00.000Z",)"
            R"("itemEndDate":"2024-06-03T12:00:00.000Z","legacyItemId":"110000000001",)"
            R"("topRatedBuyingExperience":false,"priorityListing":false,"adultOnly":false,"availableCoupons":false})");
}

TEST_F(ItemSummaryTest, AuctionFromAbroadCarriesBidsAndTheOriginalCurrency) {
  const std::string b = Written('B');
  // A listing priced in pounds is shown in euro, with the original amount and currency beside it.
  // Auctions also carry currentBidPrice and bidCount.
  EXPECT_NE(b.find(R"("price":{"value":"175.50","currency":"EUR","convertedFromValue":"150.00",)"
                   R"("convertedFromCurrency":"GBP"},"currentBidPrice":{"value":"175.50","currency":"EUR",)"
                   R"("convertedFromValue":"150.00","convertedFromCurrency":"GBP"},"bidCount":7,)"
                   R"("buyingOptions":["AUCTION"],)"),
            std::string::npos)
      << b;
  // The blank in the British postal code stays, and every later character after the first three is
  // masked.
  EXPECT_NE(b.find(R"("itemLocation":{"postalCode":"SW1* ***","country":"GB","city":"London"})"), std::string::npos) << b;
  EXPECT_NE(b.find(R"("itemEndDate":"2024-06-01T12:30:00.000Z")"), std::string::npos);
}

TEST_F(ItemSummaryTest, AuctionWithBuyItNowShowsBothPrices) {
  // With a buy-it-now price, price holds the fixed price (5.00) and currentBidPrice the bid
  // (1.00), and both buying options are listed, AUCTION first.
  EXPECT_NE(Written('D').find(R"("price":{"value":"5.00","currency":"EUR"},"currentBidPrice":{"value":"1.00",)"
                              R"("currency":"EUR"},"bidCount":0,"buyingOptions":["AUCTION","FIXED_PRICE"],)"),
            std::string::npos)
      << Written('D');
}

TEST_F(ItemSummaryTest, ShippingOptionsFollowTheListing) {
  // A listing collected by the buyer has no shippingOptions member at all, and calculated shipping
  // is written without any cost.
  EXPECT_EQ(Written('C').find("shippingOptions"), std::string::npos) << "collected by the buyer";
  EXPECT_NE(Written('I').find(R"("shippingOptions":[{"shippingCostType":"CALCULATED"}])"), std::string::npos);
  EXPECT_EQ(Written('I').find("conditionId"), std::string::npos) << "no condition given";
  EXPECT_NE(Written('E').find(R"("leafCategoryIds":["320","310"])"), std::string::npos) << "second category";
}

TEST_F(ItemSummaryTest, TheCityComesOnlyWithTheExtendedFieldGroup) {
  // Without the extended field group, the city is left out and only postal code and country
  // remain.
  extended_ = false;
  EXPECT_NE(Written('A').find(R"("itemLocation":{"postalCode":"101**","country":"DE"})"), std::string::npos)
      << Written('A');
}

TEST(MaskedPostalCodeTest, KeepsTheFirstThreeCharactersAsEbayDoes) {
  EXPECT_EQ(MaskedPostalCode("95125"), "951**");
  // Worked example: "SW1A 1AA" keeps "SW1", turns the letters and digits that follow into *, keeps
  // the blank, and gives "SW1* ***". "12" is no longer than three and stays as it is.
  EXPECT_EQ(MaskedPostalCode("SW1A 1AA"), "SW1* ***");
  EXPECT_EQ(MaskedPostalCode("1010"), "101*");
  EXPECT_EQ(MaskedPostalCode("12"), "12");
  EXPECT_EQ(MaskedPostalCode(""), "");
}

TEST_F(ItemSummaryTest, DistanceFromThePickupPostalCode) {
  // The third value is 20 times 1.609344, that is 32.18688, the kilometre count of 20 miles.
  // Listing F then lies 0.0 miles away, given with one decimal.
  pickup_ = PickupArea{"DE", "10117", 1.609344 * 20, true};
  EXPECT_NE(Written('F').find(R"("distanceFromPickupLocation":{"value":"0.0","unitOfMeasure":"MILE"})"),
            std::string::npos)
      << Written('F');
}

}  // namespace
}  // namespace sandbox
