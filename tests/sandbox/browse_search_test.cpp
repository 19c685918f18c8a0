// The Browse API's search over the hand-made catalogue: which listings a filter keeps, in which
// order a sort puts them, and which requests eBay refuses with which error.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "case_name.h"
#include "sandbox/service/match_cache.h"
#include "sandbox/service/browse_request.h"
#include "sandbox/service/browse_search.h"
#include "tests/sandbox/tiny_catalogue.h"

namespace sandbox {
namespace {

using testing::kTinyNow;

// Names all four buying options. Without a buyingOptions filter, the search keeps only fixed-price
// listings, as the first filter case shows.
constexpr const char* kEveryOption = "buyingOptions:{AUCTION|FIXED_PRICE|BEST_OFFER|CLASSIFIED_AD}";

class TinyBrowse {
 public:
  // Built the same way as in ItemSummaryTest, with tree_ initialised before listings_ that uses
  // it.
  TinyBrowse() : tree_(testing::TinyTree()), listings_(*FindMarketplace("EBAY-DE"), testing::TinySellers(),
                                                       testing::TinyListings(testing::TinySellers()), tree_) {}

  // The letters of the listings found, in answer order; "error <id>" when refused.
  std::string Found(const httplib::Params& params, const std::string& marketplace = "EBAY_DE") const {
    // A request refused while it is read is reported before any search runs.
    const auto read = ReadBrowseRequest(params, marketplace);
    if (const auto* error = std::get_if<BrowseError>(&read)) return "error " + std::to_string(error->ErrorId);
    return Letters(std::get<BrowseRequest>(read));
  }

  // Like Found, with every listing matching by keywords: the request needs a keyword to pass, and
  // the search then runs without it.
  std::string FoundByFilter(const std::string& filter, const std::string& sort = "") const {
    // q=x only gets the request past the rule that it needs keywords or a category (error 12001).
    // The keywords are cleared after reading, so only the filter decides which listings are kept.
    httplib::Params params{{"q", "x"}, {"filter", filter}};
    // An empty sort adds no parameter, which gives the best-match order.
    if (!sort.empty()) params.emplace("sort", sort);
    auto read = ReadBrowseRequest(params, "EBAY_DE");
    if (const auto* error = std::get_if<BrowseError>(&read)) return "error " + std::to_string(error->ErrorId);
    BrowseRequest& request = std::get<BrowseRequest>(read);
    request.Search.Keywords.clear();
    return Letters(request);
  }

  std::variant<BrowseResult, BrowseError> Search(const BrowseRequest& request) const {
    // kTinyNow is a fixed clock, so the end-date filters, the endingSoonest order and the end
    // dates stay stable from run to run.
    return SearchBrowse(listings_, tree_, request, kTinyNow);
  }

 private:
  std::string Letters(const BrowseRequest& request) const {
    const auto searched = Search(request);
    if (const auto* error = std::get_if<BrowseError>(&searched)) return "error " + std::to_string(error->ErrorId);
    std::string letters;
    for (const Listing* l : std::get<BrowseResult>(searched).Items)
      letters += static_cast<char>('A' + std::stoi(l->ItemId.substr(10)) - 1);
    return letters;
  }

  CategoryTree tree_;
  MarketplaceListings listings_;
};

// One TinyBrowse, built on first use and shared by every test in this file. It is const, so no
// test can change it.
const TinyBrowse& Tiny() {
  static const TinyBrowse tiny;
  return tiny;
}

// Adds every buying option ahead of the filter under test, so the default fixed-price rule cannot
// hide what that filter does.
std::string All(const std::string& more) { return std::string(kEveryOption) + "," + more; }

struct FilterCase {
  const char* name;
  std::string filter;
  const char* found;  // letters of the hand-made catalogue, in catalogue order
};

class BrowseFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(BrowseFilterTest, KeepsExactlyTheAcceptedListings) {
  // No sort is given, so the listings come in best-match order, which for this catalogue is
  // catalogue order (the "" sort case).
  EXPECT_EQ(Tiny().FoundByFilter(GetParam().filter), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, BrowseFilterTest,
    ::testing::Values(
        FilterCase{"no filter finds fixed price only", "", "ADFGIJ"},
        FilterCase{"auctions", "buyingOptions:{AUCTION}", "BDEH"},
        FilterCase{"every buying option", kEveryOption, "ABCDEFGHIJ"},
        FilterCase{"best offer", "buyingOptions:{BEST_OFFER}", "AJ"},
        FilterCase{"classified ads", "buyingOptions:{CLASSIFIED_AD}", "C"},
        FilterCase{"price range in euro", All("price:[10..500],priceCurrency:EUR"), "BCEFHI"},
        FilterCase{"price range of fixed price listings", "price:[10..500],priceCurrency:EUR", "FI"},
        FilterCase{"maximum price alone", All("price:[..20],priceCurrency:EUR"), "DFGH"},
        FilterCase{"minimum price alone", All("price:[400],priceCurrency:EUR"), "ACJ"},
        FilterCase{"price in pounds", All("priceCurrency:GBP,price:[..100]"), "DEFGH"},
        FilterCase{"condition ids", All("conditionIds:{1000}"), "DFG"},
        FilterCase{"two condition ids", All("conditionIds:{1000|7000}"), "DFGH"},
        FilterCase{"used", All("conditions:{USED}"), "ABCEJ"},
        FilterCase{"unspecified condition", All("conditions:{UNSPECIFIED}"), "I"},
        FilterCase{"located in", All("itemLocationCountry:GB"), "B"},
        FilterCase{"delivered to Austria", All("deliveryCountry:AT"), "ABJ"},
        FilterCase{"one seller", All("sellers:{oma_erna}"), "CDH"},
        FilterCase{"two sellers", All("sellers:{oma_erna|uk_gadgets}"), "BCDH"},
        FilterCase{"excluded sellers", All("excludeSellers:{handy-hans|uk_gadgets}"), "CDEFH"},
        FilterCase{"at least five bids", All("bidCount:[5]"), "BE"},
        FilterCase{"no bids", All("bidCount:[..0]"), "ACDFGHIJ"},
        FilterCase{"free shipping", All("maxDeliveryCost:0"), "AFGJ"},
        FilterCase{"business sellers", All("sellerAccountTypes:{BUSINESS}"), "ABGIJ"},
        FilterCase{"private sellers", All("sellerAccountTypes:{INDIVIDUAL}"), "CDEFH"},
        FilterCase{"both account types", All("sellerAccountTypes:{BUSINESS|INDIVIDUAL}"), "ABCDEFGHIJ"},
        FilterCase{"ending within half a day", All("itemEndDate:[..2024-06-02T00:00:00Z]"), "BD"},
        FilterCase{"ending in a window", All("itemEndDate:[2024-06-02T00:00:00Z..2024-06-06T00:00:00Z]"), "AEJ"},
        FilterCase{"local pick-up", All("deliveryOptions:{SELLER_ARRANGED_LOCAL_PICKUP}"), "CF"},
        FilterCase{"pick-up near Munich",
                   All("pickupCountry:DE,pickupPostalCode:80331,pickupRadius:50,pickupRadiusUnit:km"), "C"},
        FilterCase{"pick-up in miles near Berlin",
                   All("pickupCountry:DE,pickupPostalCode:10115,pickupRadius:20,pickupRadiusUnit:mi"), "F"},
        FilterCase{"eBay Plus", All("qualifiedPrograms:{EBAY_PLUS}"), "G"},
        FilterCase{"filters combined", All("conditionIds:{1000},maxDeliveryCost:0,sellerAccountTypes:{INDIVIDUAL}"), "F"},
        FilterCase{"unknown filter ignored", All("charityOnly:true"), "ABCDEFGHIJ"}),
    [](const auto& info) { return CaseName(info.param.name); });

struct SortCase {
  const char* sort;
  const char* found;
};

class BrowseSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(BrowseSortTest, OrdersTheListings) {
  // Worked order for "price": D 5.99, G 9.99, F 12, H 24.99, E 40.49, B 180.49, I 399, C 450, then
  // A and J, both at 599, in catalogue order. So a tie keeps catalogue order.
  EXPECT_EQ(Tiny().FoundByFilter(kEveryOption, GetParam().sort), GetParam().found);
}

// Prices with shipping in euro: A 599, B 175.50+4.99, C 450, D 1+4.99, E 35.50+4.99, F 12, G 9.99,
// H 20+4.99, I 399 (calculated shipping), J 599. Ends: B 30 min, D 3 h, E 1 d, A 2 d, J 4 d, C 5 d,
// H 6 d, I 8 d, F 10 d, G 20 d. All were listed at the same time.
INSTANTIATE_TEST_SUITE_P(
    Orders, BrowseSortTest,
    ::testing::Values(SortCase{"", "ABCDEFGHIJ"}, SortCase{"price", "DGFHEBICAJ"},
                      SortCase{"-price", "AJCIBEHFGD"}, SortCase{"endingSoonest", "BDEAJCHIFG"},
                      SortCase{"newlyListed", "ABCDEFGHIJ"}),
    [](const auto& info) { return CaseName(*info.param.sort ? info.param.sort : "best match"); });

TEST(BrowseSortTest, DistanceNeedsThePickupAreaAndPutsTheNearestFirst) {
  // Without the pick-up area eBay warns (12010) and answers in its default order.
  const auto read = ReadBrowseRequest({{"q", "x"}, {"filter", kEveryOption}, {"sort", "distance"}}, "EBAY_DE");
  // A distance sort without a pick-up area is no refusal: the request is read, carries exactly one
  // warning (12010) and falls back to best match.
  ASSERT_TRUE(std::holds_alternative<BrowseRequest>(read));
  ASSERT_EQ(std::get<BrowseRequest>(read).Warnings.size(), 1u);
  EXPECT_EQ(std::get<BrowseRequest>(read).Warnings[0].ErrorId, 12010);
  EXPECT_EQ(std::get<BrowseRequest>(read).Order, ResultOrder::BestMatch);
  // With a 1000 km radius around 10117, only C and F are found. F lies near that postal code and C
  // near Munich, so F comes first.
  EXPECT_EQ(Tiny().FoundByFilter(All("pickupCountry:DE,pickupPostalCode:10117,pickupRadius:1000,pickupRadiusUnit:km"),
                                 "distance"),
            "FC");
}

TEST(BrowseKeywordTest, KeywordsAndDescriptionSearch) {
  // Without a filter only fixed-price listings count, so auction H is missing here and appears in
  // the next line.
  EXPECT_EQ(Tiny().Found({{"q", "iphone"}}), "AJ") << "auction H is no fixed-price listing";
  EXPECT_EQ(Tiny().Found({{"q", "iphone"}, {"filter", kEveryOption}}), "AHJ");
  EXPECT_EQ(Tiny().Found({{"q", "(kinderwagen, kinderbuch)"}, {"filter", kEveryOption}}), "CD");
  EXPECT_EQ(Tiny().Found({{"q", "rechnung"}}), "");
  // The word occurs only in the descriptions of A and J, so it finds them only when
  // searchInDescription is on.
  EXPECT_EQ(Tiny().Found({{"q", "rechnung"}, {"filter", "searchInDescription:true"}}), "AJ");
  EXPECT_EQ(Tiny().Found({{"category_ids", "111"}, {"filter", kEveryOption}}), "ABHJ");
  // Keywords make the top-level category 100 acceptable; alone, that category is refused with
  // 12013 and status 409.
  EXPECT_EQ(Tiny().Found({{"q", "samsung"}, {"category_ids", "100"}, {"filter", kEveryOption}}), "BI")
      << "keywords allow a top-level category";
}

TEST(BrowseKeywordTest, LongQueriesAreCutToOneHundredCharacters) {
  // The cut counts characters, not bytes: each umlaut takes two UTF-8 bytes, and the result keeps
  // 99 'a' plus "ä", 100 characters in 101 bytes.
  EXPECT_EQ(CutToCharacters(std::string(99, 'a') + "äöü", 100), std::string(99, 'a') + "ä");
  EXPECT_EQ(CutToCharacters("kurz", 100), "kurz");
  // "iphone" (6) plus 94 blanks makes 100 characters, so "nirgendwo" starts at the 101st and is
  // cut, and the query finds what "iphone" alone finds.
  const std::string longQuery = "iphone" + std::string(94, ' ') + "nirgendwo";
  EXPECT_EQ(Tiny().Found({{"q", longQuery}}), "AJ") << "the word after the hundredth character is cut off";
}

// The letters found, in alphabetical order.
std::string Sorted(std::string letters) {
  // The query cases compare which listings were found, not their order.
  std::sort(letters.begin(), letters.end());
  return letters;
}

struct QueryCase {
  const char* Name;
  const char* Q;
  const char* Found;  // sorted
};

class BrowseQuery : public ::testing::TestWithParam<QueryCase> {};

// q is read as Browse documents it, not in Finding's syntax: "-", "*", "+" and quotes are plain
// punctuation there.
TEST_P(BrowseQuery, IsReadAsBrowseDocumentsIt) {
  EXPECT_EQ(Sorted(Tiny().Found({{"q", GetParam().Q}, {"filter", kEveryOption}})), GetParam().Found) << GetParam().Q;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrowseQuery,
    ::testing::Values(QueryCase{"BlanksAreAnd", "iphone 13", "AJ"},
                      QueryCase{"CommaOutsideParenthesesIsAnd", "kinderwagen,schwarz", "C"},
                      QueryCase{"ParenthesesAreOr", "(kinderwagen, kinderbuch)", "CD"},
                      QueryCase{"OrWithoutBlank", "(kinderwagen,kinderbuch)", "CD"},
                      QueryCase{"AnAlternativeOfTwoWords", "(iphone 12, kinderwagen)", "CH"},
                      QueryCase{"AndBesideOr", "samsung (fernsehre, galaxy)", "BI"},
                      QueryCase{"MinusIsNoExclusion", "iphone -defekt", "H"},
                      QueryCase{"StarIsNoWildcard", "iph*", ""},
                      QueryCase{"QuotesAreNoPhrase", "\"blau iphone\"", "AJ"},
                      QueryCase{"PlusJoinsLikeAnyPunctuation", "usb+c", "G"}),
    [](const auto& info) { return CaseName(info.param.Name); });

struct PagingCase {
  const char* name;
  std::string limit, offset;
  const char* found;
};

class BrowsePagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(BrowsePagingTest, ServesThePageAtTheOffset) {
  const PagingCase& c = GetParam();
  // A limit or offset left empty sends no parameter, so the first case shows the defaults.
  httplib::Params params{{"q", "x"}, {"filter", kEveryOption}};
  if (!c.limit.empty()) params.emplace("limit", c.limit);
  if (!c.offset.empty()) params.emplace("offset", c.offset);
  auto read = ReadBrowseRequest(params, "EBAY_DE");
  ASSERT_TRUE(std::holds_alternative<BrowseRequest>(read));
  BrowseRequest& request = std::get<BrowseRequest>(read);
  request.Search.Keywords.clear();
  const auto searched = Tiny().Search(request);
  ASSERT_TRUE(std::holds_alternative<BrowseResult>(searched));
  const BrowseResult& result = std::get<BrowseResult>(searched);
  // Total counts every match, whatever page is served.
  EXPECT_EQ(result.Total, 10);
  std::string letters;
  for (const Listing* l : result.Items) letters += static_cast<char>('A' + std::stoi(l->ItemId.substr(10)) - 1);
  // The pages at offsets 0, 4 and 8 with limit 4 give ABCD, EFGH and IJ. An offset past the end
  // (12) gives an empty page, not an error.
  EXPECT_EQ(letters, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BrowsePagingTest,
    ::testing::Values(PagingCase{"default limit", "", "", "ABCDEFGHIJ"}, PagingCase{"first page", "4", "0", "ABCD"},
                      PagingCase{"second page", "4", "4", "EFGH"}, PagingCase{"last page", "4", "8", "IJ"},
                      PagingCase{"beyond the end", "4", "12", ""}),
    [](const auto& info) { return CaseName(info.param.name); });

// "s1|s2|…|sN"
std::string Names(int count) {
  std::string names;
  // Names(3) gives "s1|s2|s3", and Names(251) gives one name more than the filters accept.
  for (int i = 1; i <= count; ++i) names += (i > 1 ? "|s" : "s") + std::to_string(i);
  return names;
}

struct RefusalCase {
  const char* name;
  httplib::Params params;
  int errorId;
  int status;
  std::string marketplace = "EBAY_DE";
};

class BrowseRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A status of 200 is a warning of an answered search: eBay's contract lists those codes under 200.
TEST_P(BrowseRefusalTest, RefusesOrWarnsWithEbaysErrorAndStatus) {
  const RefusalCase& c = GetParam();
  // The error is taken from the first place that has one: a refusal while reading, then the first
  // warning of a request that was read, and only then a refusal by the search itself.
  auto read = ReadBrowseRequest(c.params, c.marketplace);
  std::optional<BrowseError> error;
  if (auto* refused = std::get_if<BrowseError>(&read)) {
    error = *refused;
  } else if (!std::get<BrowseRequest>(read).Warnings.empty()) {
    error = std::get<BrowseRequest>(read).Warnings.front();
  } else {
    auto searched = Tiny().Search(std::get<BrowseRequest>(read));
    if (auto* refusedLater = std::get_if<BrowseError>(&searched)) error = *refusedLater;
  }
  // Fails when none of the three gave an error, that is, when the request was answered with no
  // warning.
  ASSERT_TRUE(error) << "the request was answered without a word";
  EXPECT_EQ(error->ErrorId, c.errorId);
  EXPECT_EQ(error->Status, c.status);
}

// Status 200 marks a warning on an answered search, 400 a refused request and 409 a marketplace or
// category refusal. With limit 200, offset 10000 is a whole multiple of the limit and is still
// refused (12029), while offset 30 with limit 50 is refused for not being a multiple (12515).
INSTANTIATE_TEST_SUITE_P(
    Refusals, BrowseRefusalTest,
    ::testing::Values(
        RefusalCase{"neither keywords nor category", {{"filter", kEveryOption}}, 12001, 400},
        RefusalCase{"blank keywords", {{"q", "  "}}, 12001, 400},
        RefusalCase{"limit zero", {{"q", "a"}, {"limit", "0"}}, 12006, 400},
        RefusalCase{"limit above 200", {{"q", "a"}, {"limit", "201"}}, 12006, 400},
        RefusalCase{"limit no number", {{"q", "a"}, {"limit", "viele"}}, 12007, 400},
        RefusalCase{"negative offset", {{"q", "a"}, {"offset", "-50"}}, 12004, 400},
        RefusalCase{"offset no number", {{"q", "a"}, {"offset", "1.5"}}, 12005, 400},
        RefusalCase{"offset at ten thousand", {{"q", "a"}, {"limit", "200"}, {"offset", "10000"}}, 12029, 400},
        RefusalCase{"offset no multiple of limit", {{"q", "a"}, {"limit", "50"}, {"offset", "30"}}, 12515, 400},
        RefusalCase{"price without currency", {{"q", "a"}, {"filter", "price:[10..20]"}}, 12012, 200},
        RefusalCase{"price no number", {{"q", "a"}, {"filter", "price:[zehn..20],priceCurrency:EUR"}}, 12002, 200},
        RefusalCase{"unknown currency", {{"q", "a"}, {"filter", "price:[1..2],priceCurrency:XYZ"}}, 12002, 200},
        RefusalCase{"unknown buying option", {{"q", "a"}, {"filter", "buyingOptions:{BARTER}"}}, 12002, 200},
        RefusalCase{"buying options without braces", {{"q", "a"}, {"filter", "buyingOptions:AUCTION"}}, 12002, 200},
        RefusalCase{"condition id no number", {{"q", "a"}, {"filter", "conditionIds:{neu}"}}, 12002, 200},
        RefusalCase{"end date no time", {{"q", "a"}, {"filter", "itemEndDate:[..morgen]"}}, 12002, 200},
        RefusalCase{"end date in the past", {{"q", "a"}, {"filter", "itemEndDate:[..2001-01-01T00:00:00Z]"}}, 12002, 200},
        RefusalCase{"country of three letters", {{"q", "a"}, {"filter", "itemLocationCountry:DEU"}}, 12002, 200},
        RefusalCase{"unknown seller", {{"q", "a"}, {"filter", "sellers:{niemand_hier}"}}, 12003, 200},
        RefusalCase{"delivery cost other than zero", {{"q", "a"}, {"filter", "maxDeliveryCost:5"}}, 12002, 200},
        RefusalCase{"pick-up filters incomplete", {{"q", "a"}, {"filter", "pickupCountry:DE,pickupRadius:10"}}, 12010, 200},
        RefusalCase{"pick-up postal code invalid",
                    {{"q", "a"}, {"filter", "pickupCountry:DE,pickupPostalCode:1,pickupRadius:5,pickupRadiusUnit:km"}},
                    12010, 200},
        RefusalCase{"unknown sort", {{"q", "a"}, {"sort", "cheapest"}}, 12008, 200},
        RefusalCase{"category no number", {{"q", "a"}, {"category_ids", "abc"}}, 12009, 200},
        RefusalCase{"unknown category", {{"q", "a"}, {"category_ids", "999"}}, 12009, 200},
        RefusalCase{"top-level category without keywords", {{"category_ids", "100"}}, 12013, 409},
        RefusalCase{"seller type on the American marketplace", {{"q", "a"}, {"filter", "sellerAccountTypes:{BUSINESS}"}},
                    12014, 200, "EBAY_US"},
        RefusalCase{"unknown field group", {{"q", "a"}, {"fieldgroups", "EVERYTHING"}}, 12016, 200},
        RefusalCase{"251 sellers", {{"q", "a"}, {"filter", "sellers:{" + Names(251) + "}"}}, 12032, 400},
        RefusalCase{"251 excluded sellers", {{"q", "a"}, {"filter", "excludeSellers:{" + Names(251) + "}"}}, 12032, 400},
        RefusalCase{"description search with one letter", {{"q", "a"}, {"filter", "searchInDescription:true"}}, 12516, 400},
        RefusalCase{"marketplace missing", {{"q", "a"}}, 12019, 409, ""},
        RefusalCase{"marketplace in Finding spelling", {{"q", "a"}, {"limit", "1"}}, 12019, 409, "EBAY-DE"},
        RefusalCase{"marketplace India", {{"q", "a"}}, 12019, 409, "EBAY_IN"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST(BrowseMarketplaceTest, ServesTheSandboxMarketplacesUnderBrowseIds) {
  // Each id with an underscore selects the marketplace whose GlobalId uses the hyphen spelling;
  // the Belgian and Canadian ones take other names (EBAY-NLBE, EBAY-ENCA).
  for (const auto& [browseId, globalId] : {std::pair{"EBAY_DE", "EBAY-DE"}, {"EBAY_BE", "EBAY-NLBE"},
                                           {"EBAY_CA", "EBAY-ENCA"}, {"EBAY_US", "EBAY-US"}, {"EBAY_GB", "EBAY-GB"}}) {
    const auto read = ReadBrowseRequest({{"q", "a"}}, browseId);
    ASSERT_TRUE(std::holds_alternative<BrowseRequest>(read)) << browseId;
    EXPECT_EQ(std::get<BrowseRequest>(read).Site->GlobalId, globalId);
  }
}

TEST(MatchCacheTest, ServesASearchForItsLifetimeAndKeepsTheLatestSearches) {
  MatchCache cache;
  // matches(n) makes a shared vector of one element holding n.
  const auto matches = [](uint32_t n) { return std::make_shared<const std::vector<uint32_t>>(1, n); };
  cache.Store("kinderwagen", matches(1), kTinyNow);
  // A search is served at its lifetime minus one and refused at exactly its lifetime, so it stays
  // valid only while the time is below the store time plus kMatchLifetime.
  ASSERT_TRUE(cache.Find("kinderwagen", kTinyNow + kMatchLifetime - 1));
  EXPECT_EQ(cache.Find("kinderwagen", kTinyNow)->front(), 1u);
  EXPECT_FALSE(cache.Find("kinderwagen", kTinyNow + kMatchLifetime)) << "expired";
  // Keys are compared as written, so a different capital letter makes another search.
  EXPECT_FALSE(cache.Find("Kinderwagen", kTinyNow)) << "another search";
  cache.Store("kinderwagen", matches(2), kTinyNow + kSecond);
  EXPECT_EQ(cache.Find("kinderwagen", kTinyNow + kSecond)->front(), 2u) << "a new search replaces the old one";
  // The loop stores kMatchEntries new searches beside the one entry already there. "kinderwagen"
  // then goes, even though its time is later than theirs, so room is made by removing the entry
  // stored first.
  for (uint32_t i = 0; i < kMatchEntries; ++i) cache.Store("search " + std::to_string(i), matches(i), kTinyNow);
  EXPECT_FALSE(cache.Find("kinderwagen", kTinyNow + kSecond)) << "the oldest search made room";
  EXPECT_TRUE(cache.Find("search 0", kTinyNow));
}

}  // namespace
}  // namespace sandbox
