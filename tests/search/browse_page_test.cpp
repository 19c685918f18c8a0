// A page of the Browse search read into result rows: a fixture of our own in eBay's shape, with
// the expected rows written out by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "search/browse_page.h"

namespace {

// kBias is a bias in minutes: local time is UTC minus the bias. With -60, 17:04 UTC reads as 18:04
// local, as the BrowseTime test shows.
constexpr int kBias = -60;  // local time one hour ahead of UTC
// RecentListing is judged against this moment: row 0 starts on 2024-03-04 at 11:00, which is 23
// hours before 10:00 on 2024-03-05.
const platform::TDateTime kPageNow = platform::EncodeDateTime(2024, 3, 5, 10, 0, 0);

// Knows only category 177831. For any other id Find returns false, and the row names the category
// "Unbekannt (#id)".
class TFakeCategories : public TCategoryLookup {
 public:
  bool Find(const std::string& id, std::string& name, std::string& path) const override {
    if (id != "177831") return false;
    name = "Fahrräder";
    path = "Sport > Fahrräder";
    return true;
  }
};

// Reads the fixture whole, in binary mode so that no line endings are changed. If the file cannot
// be opened the result is empty, and SetUp fails on that.
std::string Fixture(const char* name) {
  std::ifstream file(std::string(VIRELO_TEST_FIXTURES) + "/browse/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class BrowsePageTest : public ::testing::Test {
 protected:
  // The fixture page is read anew for each test, and every test's figures come from this one
  // reading with kBias.
  void SetUp() override {
    const std::string body = Fixture("item_summary_search.json");
    ASSERT_FALSE(body.empty());
    std::string error;
    ASSERT_TRUE(ReadBrowsePage(body, categories, kPageNow, kBias, page, error)) << error;
  }

  TFakeCategories categories;
  TBrowsePage page;
};

// Listings counts all six summaries of the page, while only five of them give rows.
TEST_F(BrowsePageTest, ReadsThePagingFigures) {
  EXPECT_EQ(page.Total, 1234);
  EXPECT_EQ(page.Offset, 0);
  EXPECT_EQ(page.Limit, 200);
  EXPECT_EQ(page.Listings, 6);
  EXPECT_TRUE(page.HasNext);
  EXPECT_TRUE(page.Warnings.empty());
  ASSERT_EQ(page.Rows.size(), 5u);  // the entry without any item number has no row
  EXPECT_EQ(page.Rows[0].Nr, "110551234567");
  // Row 0 and row 4 carry the same item number, and both rows are kept.
  EXPECT_EQ(page.Rows[4].Nr, "110551234567");  // duplicates are left to the table
}

// Listing type codes, as the BrowseListingType test fixes them: 2 auction, 3 fixed price or best
// offer, 4 auction with Buy It Now, 5 advertisement.
TEST_F(BrowsePageTest, AuctionWithBuyItNow) {
  const TResultRow& r = page.Rows[0];
  EXPECT_EQ(r.Title, "Damen Fahrrad 28 Zoll \"Stadtrad\" – sehr gut erhalten");
  EXPECT_EQ(r.ListingType, 4);
  EXPECT_EQ(r.CurrentPrice, 80.0);
  EXPECT_EQ(r.BuyItNowPrice, 150.0);
  EXPECT_EQ(r.Currency, "EUR");
  EXPECT_EQ(r.BidCount, 7);
  EXPECT_EQ(r.ShippingCost, 4.5);  // the first shipping option
  // Worked number: the lower price is min(80, 150) = 80, and 80 + 4.5 = 84.5.
  EXPECT_EQ(r.Gesamt, 84.5);       // the lower price plus shipping
  EXPECT_EQ(r.SellerUserName, "radhaus_berlin");
  EXPECT_EQ(r.FeedbackScore, 5120);
  EXPECT_EQ(r.PositiveFeedback, 99.8);
  EXPECT_EQ(r.TopRatedSeller, "Y");
  EXPECT_EQ(r.eBayPlus, "Y");
  EXPECT_EQ(r.BestOfferEnabled, "N");
  EXPECT_EQ(r.PayPal, "N");
  EXPECT_EQ(r.Condition, "Gebraucht");
  EXPECT_EQ(r.PostalCode, "10115");
  EXPECT_EQ(r.Land, "DE");
  EXPECT_EQ(r.Location, "Berlin");
  EXPECT_EQ(r.GalleryUrl, "https://i.ebayimg.com/images/g/abcAAOSw/s-l225.jpg");
  // These are local times, read with kBias.
  EXPECT_EQ(r.StartTime, platform::EncodeDateTime(2024, 3, 4, 11, 0, 0));
  EXPECT_EQ(r.EndTime, platform::EncodeDateTime(2024, 3, 10, 19, 30, 15));
  EXPECT_EQ(r.RecentListing, "Y");  // 23 hours before now
  EXPECT_EQ(r.Category, "Fahrräder");
  EXPECT_EQ(r.CategoryPath, "Sport > Fahrräder");
  EXPECT_FALSE(r.Category2.has_value());
  EXPECT_FALSE(r.StoreName.has_value());
}

// Leaf category 999999 is unknown to TFakeCategories, so both its name and its path read
// "Unbekannt (#999999)". The second category is found and filled in.
TEST_F(BrowsePageTest, FixedPriceWithBestOfferAndTwoCategories) {
  const TResultRow& r = page.Rows[1];
  EXPECT_EQ(r.Nr, "220661234567");
  EXPECT_EQ(r.ListingType, 3);
  EXPECT_EQ(r.BuyItNowPrice, 12.99);  // the marketplace's converted value, not the seller's
  EXPECT_FALSE(r.CurrentPrice.has_value());
  EXPECT_EQ(r.ShippingCost, 0.0);
  // The price is 12.99 and shipping is 0, so the total is 12.99.
  EXPECT_EQ(r.Gesamt, 12.99);
  EXPECT_EQ(r.BestOfferEnabled, "Y");
  EXPECT_EQ(r.Condition, "Neu");
  EXPECT_EQ(r.Land, "GB");
  EXPECT_FALSE(r.Location.has_value());
  EXPECT_EQ(r.TopRatedSeller, "N");
  EXPECT_EQ(r.eBayPlus, "N");
  EXPECT_EQ(r.Category, "Unbekannt (#999999)");
  EXPECT_EQ(r.CategoryPath, "Unbekannt (#999999)");
  EXPECT_EQ(r.Category2, "Fahrräder");
  EXPECT_EQ(r.CategoryPath2, "Sport > Fahrräder");
}

// Without a start time, RecentListing is "N". Without any shipping option, ShippingCost stays
// null, yet Gesamt is still the price alone: 1.0.
TEST_F(BrowsePageTest, AuctionWithoutBidsAndWithoutStart) {
  const TResultRow& r = page.Rows[2];
  EXPECT_EQ(r.Nr, "330771234567");  // from the RESTful item id
  EXPECT_EQ(r.ListingType, 2);
  EXPECT_EQ(r.CurrentPrice, 1.0);
  EXPECT_FALSE(r.BuyItNowPrice.has_value());
  EXPECT_FALSE(r.BidCount.has_value());
  EXPECT_EQ(r.Condition, "Gebraucht");
  EXPECT_EQ(r.Category, "Fahrräder");  // from the category path when no leaf is named
  EXPECT_FALSE(r.StartTime.has_value());
  EXPECT_EQ(r.RecentListing, "N");
  EXPECT_EQ(r.EndTime, platform::EncodeDateTime(2024, 3, 6, 21, 0, 0));
  EXPECT_FALSE(r.PositiveFeedback.has_value());
  EXPECT_FALSE(r.ShippingCost.has_value());
  EXPECT_EQ(r.Gesamt, 1.0);
}

// An advertisement gets code 5, and with no category at all, Category stays null.
TEST_F(BrowsePageTest, Advertisement) {
  const TResultRow& r = page.Rows[3];
  EXPECT_EQ(r.ListingType, 5);
  EXPECT_EQ(r.BuyItNowPrice, 25.0);
  EXPECT_EQ(r.Location, "Hamburg");
  EXPECT_FALSE(r.Category.has_value());
}

// Maps the buying option flags to listing type codes. Auction together with fixed price gives 4.
// An auction with or without best offer gives 2. Fixed price or best offer without an auction
// gives 3. An advertisement alone gives 5, and no option at all gives 0.
TEST(BrowseListingType, FromTheBuyingOptions) {
  struct Case {
    bool Auction, Fixed, BestOffer, Ad;
    int Code;
  };
  for (const Case c : {Case{true, true, false, false, 4}, Case{true, false, false, false, 2},
                       Case{true, false, true, false, 2}, Case{false, true, false, false, 3},
                       Case{false, true, true, false, 3}, Case{false, false, true, false, 3},
                       Case{false, false, false, true, 5}, Case{false, false, false, false, 0}})
    EXPECT_EQ(BrowseListingTypeCode(c.Auction, c.Fixed, c.BestOffer, c.Ad), c.Code)
        << c.Auction << c.Fixed << c.BestOffer << c.Ad;
}

// Worked numbers: with bias -120, 23:30 UTC plus two hours is 01:30 on the next day and in the
// next year. With bias +60, 00:30 UTC on 1 March 2024 minus one hour lands on 29 February, because
// 2024 is a leap year.
TEST(BrowseTime, ReadsUtcTextsIntoLocalTime) {
  platform::TDateTime t = 0;
  ASSERT_TRUE(ParseBrowseTime("2024-03-05T17:04:09.120Z", -60, t));
  EXPECT_EQ(t, platform::EncodeDateTime(2024, 3, 5, 18, 4, 9, 120));
  ASSERT_TRUE(ParseBrowseTime("2024-12-31T23:30:00Z", -120, t));
  EXPECT_EQ(t, platform::EncodeDateTime(2025, 1, 1, 1, 30, 0));
  ASSERT_TRUE(ParseBrowseTime("2024-03-01T00:30:00Z", 60, t));  // back into the leap day
  EXPECT_EQ(t, platform::EncodeDateTime(2024, 2, 29, 23, 30, 0));
  // These are rejected: the empty text, a date alone, a blank where "T" belongs, a 30 February, an
  // empty fraction, and an offset in place of "Z".
  for (const char* bad : {"", "2024-03-05", "2024-03-05 17:04:09Z", "2024-02-30T10:00:00Z", "2024-03-05T17:04:09.Z",
                          "2024-03-05T17:04:09+01:00"})
    EXPECT_FALSE(ParseBrowseTime(bad, 0, t)) << bad;
}

// Two kinds of answer are no page: a body that is not JSON, and one whose itemSummaries is no
// array. Either makes ReadBrowsePage return false.
TEST(BrowsePage, AnswersThatAreNoSearchPage) {
  TFakeCategories categories;
  TBrowsePage page;
  std::string error;
  EXPECT_FALSE(ReadBrowsePage("<html/>", categories, kPageNow, 0, page, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ReadBrowsePage(R"({"total":3,"itemSummaries":{"x":1}})", categories, kPageNow, 0, page, error));
  // The body names a total of 3, yet the failed read leaves Total at 0 and no rows.
  EXPECT_EQ(page.Total, 0);
  EXPECT_TRUE(page.Rows.empty());
}

TEST(BrowsePage, NothingFoundIsAPageWithoutSummaries) {
  TFakeCategories categories;
  TBrowsePage page;
  std::string error;
  // The body has no itemSummaries key at all, and it still reads as a page of nothing found.
  std::string body = R"({"href":"https://api.ebay.com/buy/browse/v1/item_summary/search?q=xyz","total":0,"limit":200,"offset":0})";
  body.shrink_to_fit();  // no room after the text: the reader copies it
  ASSERT_TRUE(ReadBrowsePage(body, categories, kPageNow, 0, page, error)) << error;
  EXPECT_EQ(page.Total, 0);
  EXPECT_EQ(page.Listings, 0);
  // The body has no next link, so HasNext is false.
  EXPECT_FALSE(page.HasNext);
}

// Each warning's numeric errorId becomes the text Code. Its parameters become name and value
// pairs, and a warning without parameters gets an empty list.
TEST(BrowsePage, ReadsEbaysWarningsOfAnAnsweredSearch) {
  TFakeCategories categories;
  TBrowsePage page;
  std::string error;
  const std::string body =
      R"({"total":5,"limit":200,"offset":0,"warnings":[)"
      R"({"errorId":12002,"domain":"API_BROWSE","category":"REQUEST","message":"The price value is invalid.",)"
      R"("parameters":[{"name":"filterName","value":"price"}]},)"
      R"({"errorId":12003,"domain":"API_BROWSE","category":"REQUEST","message":"A seller is invalid."}]})";
  ASSERT_TRUE(ReadBrowsePage(body, categories, kPageNow, 0, page, error)) << error;
  ASSERT_EQ(page.Warnings.size(), 2u);
  EXPECT_EQ(page.Warnings[0].Code, "12002");
  EXPECT_EQ(page.Warnings[0].Message, "The price value is invalid.");
  ASSERT_EQ(page.Warnings[0].Parameters.size(), 1u);
  EXPECT_EQ(page.Warnings[0].Parameters[0], (std::pair<std::string, std::string>{"filterName", "price"}));
  EXPECT_EQ(page.Warnings[1].Code, "12003");
  EXPECT_TRUE(page.Warnings[1].Parameters.empty());
  EXPECT_FALSE(page.HasNext) << "a page without next ends the result set, whatever the total says";
}

}  // namespace

namespace {

// Counts the lookups: a page asks for each of its categories once.
class TCountingCategories : public TCategoryLookup {
 public:
  // Counts every call, known id or not. Asked is mutable because Find is const.
  bool Find(const std::string& id, std::string& name, std::string& path) const override {
    ++Asked[id];
    if (id != "177831") return false;
    name = "Fahrräder";
    path = "Sport > Fahrräder";
    return true;
  }
  mutable std::map<std::string, int> Asked;
};

// Builds one item summary with itemId "v1|n|0", fixed price, EUR and a single leaf category. The
// price text is spliced in as given, so a caller passing "\"4.99\"" gets the value as a JSON
// string and one passing "1" gets a number.
std::string Summary(int n, const std::string& price, const std::string& category) {
  return R"({"itemId":"v1|)" + std::to_string(n) + R"(|0","buyingOptions":["FIXED_PRICE"],"price":{"value":)" + price +
         R"(,"currency":"EUR"},"leafCategoryIds":[")" + category + R"("]})";
}

}  // namespace

// Amounts as text in any shape eBay might write them: read as strtod reads the same text, and
// those it cannot read whole stay null.
TEST(BrowsePage, AmountsReadAsTheirText) {
  // Texts that strtod reads in unusual ways: an exponent, a trailing or leading dot, a sign,
  // leading zeros, and integers and fractions beyond double precision.
  const std::vector<std::string> texts = {"12.50", "0.1", "100", "4.99", "0.30000000000000004", "123456789.123",
                                          "9007199254740993", "1e3", "12.", ".5", "-3.5", "007.70", "99999999999.99"};
  std::string body = R"({"total":13,"itemSummaries":[)";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) body += ",";
    // Category "1" is unknown to the lookup; only the price matters here.
    body += Summary(static_cast<int>(i + 1), "\"" + texts[i] + "\"", "1");
  }
  body += "]}";
  TCountingCategories categories;
  TBrowsePage page;
  std::string error;
  ASSERT_TRUE(ReadBrowsePage(body, categories, kPageNow, 0, page, error)) << error;
  ASSERT_EQ(page.Rows.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    char* end = nullptr;
    const double expected = std::strtod(texts[i].c_str(), &end);
    // A text counts as whole when strtod used up every character. The expected double is whatever
    // strtod makes of it, so rounding must match exactly.
    const bool whole = *end == '\0';
    ASSERT_EQ(page.Rows[i].BuyItNowPrice.has_value(), whole) << texts[i];
    if (whole) {
      EXPECT_EQ(*page.Rows[i].BuyItNowPrice, expected) << texts[i];
    }
  }
}

// Ids 177831 and 99 each appear twice, yet each is looked up once. Row 2 still gets the found name
// and path, and row 3 still gets the unknown-category name.
TEST(BrowsePage, EachCategoryOfAPageIsLookedUpOnce) {
  const std::string body = R"({"total":4,"itemSummaries":[)" + Summary(1, "1", "177831") + "," + Summary(2, "1", "99") + "," +
                           Summary(3, "1", "177831") + "," + Summary(4, "1", "99") + "]}";
  TCountingCategories categories;
  TBrowsePage page;
  std::string error;
  ASSERT_TRUE(ReadBrowsePage(body, categories, kPageNow, 0, page, error)) << error;
  ASSERT_EQ(page.Rows.size(), 4u);
  EXPECT_EQ(categories.Asked, (std::map<std::string, int>{{"177831", 1}, {"99", 1}}));
  EXPECT_EQ(page.Rows[2].Category.value_or(""), "Fahrräder");
  EXPECT_EQ(page.Rows[2].CategoryPath.value_or(""), "Sport > Fahrräder");
  EXPECT_EQ(page.Rows[3].Category.value_or(""), "Unbekannt (#99)");
}

// Only digits may stand in the number fields: a minus, a plus or a blank in a digit's place is
// rejected.
TEST(BrowseTime, SignsAndBlanksAreNoDigits) {
  platform::TDateTime t = 0;
  for (const char* bad : {"2024-0-.05T17:04:09Z", "2024-03-05T-1:04:09Z", "+024-03-05T17:04:09Z", "2024-03-05T17:04: 9Z",
                          "2024-03-05T17:04:09.-12Z"})
    EXPECT_FALSE(ParseBrowseTime(bad, 0, t)) << bad;
}

// Counts as numbers in any shape JSON allows: read as strtod reads the same text; a number JSON
// does not allow makes the page unreadable.
TEST(BrowsePage, CountsReadAsTheirNumber) {
  struct Case {
    const char* Text;
    bool Readable;
  };
  // JSON allows an exponent, a fraction, a minus sign and blanks around a number, so those pages
  // read. A leading zero ("007") and trailing letters ("12x") make the whole page unreadable.
  for (const Case c : {Case{"0", true}, Case{"7", true}, Case{"5120", true}, Case{"123456789012345", true},
                       Case{"1234567890123456", true}, Case{"123456789012345678", true}, Case{"1e3", true},
                       Case{"2.5", true}, Case{"-12", true}, Case{" 42 ", true}, Case{"007", false},
                       Case{"12x", false}}) {
    const std::string body = R"({"total":1,"itemSummaries":[{"itemId":"v1|1|0","seller":{"feedbackScore":)" +
                             std::string(c.Text) + "}}]}";
    TFakeCategories categories;
    TBrowsePage page;
    std::string error;
    ASSERT_EQ(ReadBrowsePage(body, categories, kPageNow, 0, page, error), c.Readable) << c.Text << ' ' << error;
    if (!c.Readable) continue;
    ASSERT_EQ(page.Rows.size(), 1u);
    // The expected score goes through a double and is then truncated: "2.5" gives 2, "1e3" gives
    // 1000, and "123456789012345678" gives that double's value.
    EXPECT_EQ(page.Rows[0].FeedbackScore, static_cast<int64_t>(std::strtod(c.Text, nullptr))) << c.Text;
  }
}

// The category path names a row's category only when the listing names no leaf category; after
// a leaf it must still be a list of objects.
TEST(BrowsePage, ThePathNamesTheCategoryWithoutALeaf) {
  struct Case {
    const char* Categories;
    bool Readable;
    const char* Category;
  };
  const std::string path = R"("categories":[{"categoryId":"177831","categoryName":"Fahrräder"}])";
  // Case 1: leaf 99 is named, so the path is ignored and the category is "Unbekannt (#99)". Case
  // 2: the leaf list is empty, so the path's categoryName "Fahrräder" is used. Case 3: after a
  // leaf, a categories list holding the number 1 makes the page unreadable.
  for (const Case c : {Case{R"("leafCategoryIds":["99"],)", true, "Unbekannt (#99)"},
                       Case{R"("leafCategoryIds":[],)", true, "Fahrräder"},
                       Case{R"("leafCategoryIds":["99"],"categories":[1],)", false, ""}}) {
    const std::string body =
        R"({"total":1,"itemSummaries":[{"itemId":"v1|1|0",)" + std::string(c.Categories) + path + "}]}";
    TFakeCategories categories;
    TBrowsePage page;
    std::string error;
    ASSERT_EQ(ReadBrowsePage(body, categories, kPageNow, 0, page, error), c.Readable) << c.Categories << ' ' << error;
    if (!c.Readable) continue;
    ASSERT_EQ(page.Rows.size(), 1u);
    EXPECT_EQ(page.Rows[0].Category.value_or(""), c.Category) << c.Categories;
  }
}

// Names and texts with escapes, written without blanks (as eBay writes its pages) and with them:
// each reads as its unescaped text.
TEST(BrowsePage, EscapesInNamesAndTexts) {
  for (const char* summary :
       {R"({"itemId":"v1|1|0","titl\u0065":"Rad \"A\"","condition":"Ne\u0077","itemLocation":{"c\u0069ty":"K\u00f6ln"}})",
        R"({ "itemId" : "v1|1|0" , "titl\u0065" : "Rad \"A\"" , "condition" : "Ne\u0077" , "itemLocation" : { "c\u0069ty" : "K\u00f6ln" } })",
        R"({"itemId":"v1|1|0","title\\":"nein","t\"itle":"nein","title":"Rad \"A\"","condition":"\u004eew","itemLocation":{"city":"K\u00f6ln"}})"}) {
    const std::string body = R"({"total":1,"itemSummaries":[)" + std::string(summary) + "]}";
    TFakeCategories categories;
    TBrowsePage page;
    std::string error;
    ASSERT_TRUE(ReadBrowsePage(body, categories, kPageNow, 0, page, error)) << summary << ' ' << error;
    ASSERT_EQ(page.Rows.size(), 1u);
    // The escaped quotes in the title read as plain quotes.
    EXPECT_EQ(page.Rows[0].Title.value_or(""), "Rad \"A\"") << summary;
    EXPECT_EQ(page.Rows[0].Condition.value_or(""), "Neu") << summary;
    EXPECT_EQ(page.Rows[0].Location.value_or(""), "Köln") << summary;
  }
}
