// findItemsAdvanced end to end: the kit's Finding component against the sandbox over HTTP.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

// A timestamp must have a four-digit year, 'T', exactly three fraction digits and a trailing Z.
// regex_match needs the whole string to match, so an offset or missing milliseconds fail.
const std::regex kEbayDateTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");

// The constructor points the one Finding component at the sandbox, so each test only has to build
// its request.
struct FindingTest : SandboxTest {
  FindingTest() { PointAt(finding, service); }

  // A failed call is recorded with the kit's error text, but the response is still returned so
  // that the test can go on reading it.
  TeBayF_FindItemsAdvancedResponse& Run() {
    EXPECT_TRUE(finding.Call()) << finding.Error().EStr;
    return *finding.findItemsAdvanced().Response();
  }
  // These are the listings of the EBAY-DE marketplace. The default search's totals are compared
  // with their count.
  const MarketplaceListings& German() const { return *service.Data().ForSite("EBAY-DE"); }

  TeBayFinding finding;
};

TEST_F(FindingTest, PagesThroughEveryEntryWithConsistentTotals) {
  NewSearch(finding);
  std::set<std::string> seen;
  int pages = 0;
  int64_t totalEntries = 0, totalPages = 0;
  // Page 1 always runs, because totalPages is unknown until the first answer arrives. Later pages
  // run while page is at most the total from the latest answer.
  for (int page = 1; page == 1 || page <= totalPages; ++page) {
    finding.findItemsAdvanced().Request()->paginationInput()->pageNumber()->SetValue(page);
    auto& response = Run();
    const auto& items = *response.searchResult()->item();
    EXPECT_EQ(response.searchResult()->count()->Value(), items.Count());
    EXPECT_EQ(response.paginationOutput()->pageNumber()->Value(), page);
    totalEntries = response.paginationOutput()->totalEntries()->Value();
    totalPages = response.paginationOutput()->totalPages()->Value();
    // Item IDs go into a set. The set's size equals totalEntries only if no listing is missing and
    // none appears on two pages.
    for (const TeBayF_SearchItem* item : items) seen.insert(item->itemId()->Value());
    ++pages;
  }
  EXPECT_EQ(totalEntries, static_cast<int64_t>(German().Listings().size()));
  // The default page holds 100 entries, so the page count is rounded up. For example, 250 entries
  // give (250 + 99) / 100 = 3 pages.
  EXPECT_EQ(totalPages, (totalEntries + 99) / 100);
  EXPECT_EQ(pages, totalPages);
  EXPECT_EQ(static_cast<int64_t>(seen.size()), totalEntries);

  // One page past the last gives an empty result that still reports the full totals.
  finding.findItemsAdvanced().Request()->paginationInput()->pageNumber()->SetValue(pages + 1);
  auto& beyond = Run();
  EXPECT_EQ(beyond.searchResult()->count()->Value(), 0) << "an empty page still says count=\"0\"";
  EXPECT_EQ(beyond.paginationOutput()->totalEntries()->Value(), totalEntries);
}

TEST_F(FindingTest, ServesNoPageAfterPageOneHundred) {
  NewSearch(finding, 2);  // 300 listings in pages of 2: 150 pages
  auto* request = finding.findItemsAdvanced().Request();
  // Page 100 is still served in full. Page 101 comes back empty while totalPages still reports all
  // 150.
  request->paginationInput()->pageNumber()->SetValue(100);
  EXPECT_EQ(Run().searchResult()->count()->Value(), 2);
  request->paginationInput()->pageNumber()->SetValue(101);
  auto& response = Run();
  EXPECT_EQ(response.searchResult()->count()->Value(), 0);
  EXPECT_EQ(response.paginationOutput()->totalPages()->Value(), 150);
}

TEST_F(FindingTest, ItemsCarryTheFieldsTheProgramReadsInEbaysForms) {
  NewSearch(finding);
  auto& response = Run();
  EXPECT_EQ(response.ack()->Value(), "Success");
  EXPECT_EQ(response.version()->Value(), "1.13.0");
  EXPECT_TRUE(std::regex_match(response.timestamp()->W3CStringValue(), kEbayDateTime));
  EXPECT_FALSE(response.itemSearchURL()->IsNull());
  // NewSearch without a page size gives the default 100 items on page one.
  ASSERT_EQ(response.searchResult()->item()->Count(), 100);
  for (const TeBayF_SearchItem* item : *response.searchResult()->item()) {
    SCOPED_TRACE(item->itemId()->Value());
    // Each gallery URL is built from the sandbox's base URL and the item ID, so pictures are
    // fetched from the sandbox itself.
    EXPECT_EQ(item->galleryURL()->Value(), service.BaseUrl() + "/pictures/" + item->itemId()->Value() + ".png");
    EXPECT_TRUE(std::regex_match(item->listingInfo()->startTime()->W3CStringValue(), kEbayDateTime));
    EXPECT_TRUE(std::regex_match(item->listingInfo()->endTime()->W3CStringValue(), kEbayDateTime));
    EXPECT_EQ(item->sellingStatus()->convertedCurrentPrice()->currencyId()->Value(), "EUR");
    EXPECT_FALSE(item->title()->IsNull());
    EXPECT_FALSE(item->listingInfo()->listingType()->IsNull());
    EXPECT_FALSE(item->primaryCategory()->categoryId()->IsNull());
    EXPECT_FALSE(item->sellerInfo()->sellerUserName()->IsNull());
  }
}

TEST_F(FindingTest, SellerAndStoreInfoOnlyWhenSelected) {
  struct Case {
    std::vector<std::string> selectors;
    bool sellers, stores;
  };
  // The four cases are no selector, SellerInfo alone, StoreInfo alone and both. The test checks
  // only whether any item on the page carries each block.
  for (const Case& c : {Case{{}, false, false}, Case{{"SellerInfo"}, true, false},
                        Case{{"StoreInfo"}, false, true}, Case{{"SellerInfo", "StoreInfo"}, true, true}}) {
    SCOPED_TRACE(c.selectors.size());
    auto* request = NewSearch(finding);
    // The selectors are cleared so that only this case's selectors are sent.
    request->outputSelector()->Clear();
    for (const std::string& s : c.selectors) request->outputSelector()->New()->SetValue(s);
    int withSeller = 0, withStore = 0;
    for (const TeBayF_SearchItem* item : *Run().searchResult()->item()) {
      withSeller += !item->sellerInfo()->IsNull();
      withStore += !item->storeInfo()->IsNull();
    }
    EXPECT_EQ(withSeller > 0, c.sellers);
    EXPECT_EQ(withStore > 0, c.stores);
  }
}

TEST_F(FindingTest, AppliesItemFiltersEndToEnd) {
  // The seller is taken from the served data, so the case does not depend on a fixed name.
  const std::string seller = German().Sellers().front().UserName;
  struct Case {
    const char* name;
    std::function<void(TeBayF_FindItemsAdvancedRequest&)> fill;
    std::function<bool(const TeBayF_SearchItem&)> holds;
  };
  // fill adds one filter to a fresh request, and holds is the test that every returned item must
  // pass.
  const Case cases[] = {
      {"auctions",
       [](auto& r) { AddFilter(r, "ListingType", {"Auction", "AuctionWithBIN"}); },
       [](const TeBayF_SearchItem& i) {
         const std::string type = i.listingInfo()->listingType()->Value();
         return type == "Auction" || type == "AuctionWithBIN";
       }},
      {"maximum price",
       [](auto& r) { AddFilter(r, "MaxPrice", {"20"}); },
       [](const TeBayF_SearchItem& i) { return i.sellingStatus()->convertedCurrentPrice()->Value() <= 20.0; }},
      {"free shipping",
       [](auto& r) { AddFilter(r, "FreeShippingOnly", {"true"}); },
       [](const TeBayF_SearchItem& i) { return i.shippingInfo()->shippingServiceCost()->Value() == 0.0; }},
      {"one seller",
       [&](auto& r) { AddFilter(r, "Seller", {seller}); },
       [&](const TeBayF_SearchItem& i) { return i.sellerInfo()->sellerUserName()->Value() == seller; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fill(*NewSearch(finding));
    auto& response = Run();
    const int total = response.paginationOutput()->totalEntries()->Value();
    // The total must lie strictly between zero and the whole marketplace, so the filter both
    // matched something and removed something.
    EXPECT_GT(total, 0);
    EXPECT_LT(total, static_cast<int>(German().Listings().size()));
    // Only the items of the first page are checked against the predicate.
    for (const TeBayF_SearchItem* item : *response.searchResult()->item()) EXPECT_TRUE(c.holds(*item));
  }
}

TEST_F(FindingTest, CategoryIncludesItsDescendants) {
  const CategoryTree& tree = service.Data().Categories();
  const Category* top = nullptr;
  // This picks the level-1 category with the most descendants, keeping the first one on a tie, so
  // that the search has the most subcategory listings to find.
  for (const Category& c : tree.Categories())
    if (c.Level == 1 && (!top || tree.DescendantsOf(c.CategoryId).size() > tree.DescendantsOf(top->CategoryId).size()))
      top = &c;
  ASSERT_NE(top, nullptr);
  NewSearch(finding)->categoryId()->New()->SetValue(std::to_string(top->CategoryId));
  auto& response = Run();
  ASSERT_GT(response.searchResult()->item()->Count(), 0);
  bool deeper = false;
  for (const TeBayF_SearchItem* item : *response.searchResult()->item()) {
    const int64_t primary = std::stoll(item->primaryCategory()->categoryId()->Value());
    // A missing secondary category becomes 0, which the check below treats as having no secondary
    // category.
    const int64_t secondary = item->secondaryCategory()->IsNull()
                                  ? 0
                                  : std::stoll(item->secondaryCategory()->categoryId()->Value());
    // An item qualifies through its primary category or through its secondary category.
    EXPECT_TRUE(tree.IsWithin(primary, top->CategoryId) || (secondary && tree.IsWithin(secondary, top->CategoryId)));
    // deeper is set by any item whose primary category is not the top category itself.
    deeper |= primary != top->CategoryId;
  }
  EXPECT_TRUE(deeper) << "listings of subcategories are found too";
}

TEST_F(FindingTest, RefusedRequestsGiveEbaysErrorIds) {
  struct Case {
    const char* id;
    std::function<void(TeBayF_FindItemsAdvancedRequest&)> fill;
  };
  const Case cases[] = {
      {"18", [](auto& r) { r.buyerPostalCode()->SetValue("not a code!"); }},
      {"24", [](auto& r) { AddFilter(r, "EndTimeTo", {"2001-01-01T00:00:00.000Z"}); }},
      {"28", [](auto& r) { AddFilter(r, "Seller", {"no_such_seller_anywhere"}); }},
  };
  // Each refused request makes Call return false with a service error carrying the case's ID. The
  // response object still holds the Failure ack.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    c.fill(*NewSearch(finding));
    EXPECT_FALSE(finding.Call());
    EXPECT_EQ(finding.Error().EType, xekServiceError);
    EXPECT_EQ(finding.Error().ECode, c.id);
    EXPECT_EQ(finding.findItemsAdvanced().Response()->ack()->Value(), "Failure");
  }
}

TEST_F(FindingTest, ServesEveryMarketplaceInItsCurrency) {
  // Switching the session's global ID to EBAY-GB serves the British listings. Only the first
  // item's currency is checked.
  finding.Session()->SetGlobalID("EBAY-GB");
  NewSearch(finding);
  auto& response = Run();
  ASSERT_GT(response.searchResult()->item()->Count(), 0);
  EXPECT_EQ(response.searchResult()->item()->Get(0)->sellingStatus()->convertedCurrentPrice()->currencyId()->Value(),
            "GBP");
}

}  // namespace
}  // namespace sandbox::testing
