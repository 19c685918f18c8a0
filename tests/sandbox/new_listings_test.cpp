// New listings over time: the test request that adds listings with given titles now, the option
// that adds them at a rate, and both services' newest-first order that shows them first.
#include <gtest/gtest.h>

#include <set>

#include "sandbox/catalogue.h"
#include "sandbox/search_engine.h"
#include "tests/sandbox/sandbox_fixture.h"

namespace sandbox {
namespace {

// All catalogues here start from one fixed time, so start times, end times and arrival counts can
// be checked as exact values.
const UtcMillis kListingsStart = MakeUtc(2024, 6, 1, 12);

TEST(NewListings, CarryTheirTitlesANewNumberAndStartNowAndKeepTheOthers) {
  // The third value is the 300 listings each marketplace starts with, which the size checks below
  // rely on.
  Catalogue catalogue({1, 200, 300, kListingsStart});
  const MarketplaceListings* before = catalogue.ForSite("EBAY-DE");
  const std::string firstTitle = before->Listings().front().Title;
  std::set<std::string> numbers;
  for (const Listing& l : before->Listings()) numbers.insert(l.ItemId);

  // This is 250 ms past a whole second, so the check below can show that an added listing's start
  // time drops the milliseconds.
  const UtcMillis at = kListingsStart + 90 * kMinute + 250;
  const std::vector<std::string> ids = catalogue.AddListings("EBAY-DE", {"Kinderwgen Bugaboo", "Laufrad blau"}, at);
  ASSERT_EQ(ids.size(), 2u);
  const MarketplaceListings& after = *catalogue.ForSite("EBAY-DE");
  EXPECT_EQ(after.Listings().size(), 302u);
  EXPECT_EQ(after.Listings().front().Title, firstTitle);
  EXPECT_EQ(before->Listings().size(), 300u);  // a request still reading the earlier state may go on
  const Listing* added = after.FindListing(ids[0]);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Title, "Kinderwgen Bugaboo");
  EXPECT_EQ(added->StartTime, kListingsStart + 90 * kMinute);  // whole seconds
  EXPECT_EQ(added->EndTime, kListingsStart + 90 * kMinute + 7 * kDay);
  EXPECT_EQ(added->ViewItemUrl, "https://www.ebay.de/itm/" + ids[0]);
  // A new number must collide neither with an existing item number nor with the other new one.
  for (const std::string& id : ids) EXPECT_FALSE(numbers.count(id)) << id;
  EXPECT_NE(ids[0], ids[1]);
  // An unknown marketplace adds nothing and returns no numbers.
  EXPECT_TRUE(catalogue.AddListings("EBAY-XX", {"x"}, at).empty());
}

TEST(NewListings, ArriveAtTheirRateWhenTheMarketplaceIsAskedFor) {
  CatalogueOptions options{1, 200, 300, kListingsStart};
  options.NewListingsPerHour = 60;  // one a minute
  Catalogue catalogue(options);
  // Arrivals are counted in whole minutes at one a minute. After 30 s none have come, after 10 min
  // and 1 ms exactly ten have come, and 1 ms later there are still ten, so asking again does not
  // add listings by itself.
  EXPECT_EQ(catalogue.ForSite("EBAY-DE", kListingsStart + 30 * kSecond)->Listings().size(), 300u);
  EXPECT_EQ(catalogue.ForSite("EBAY-DE", kListingsStart + 10 * kMinute + 1)->Listings().size(), 310u);
  EXPECT_EQ(catalogue.ForSite("EBAY-DE", kListingsStart + 10 * kMinute + 2)->Listings().size(), 310u);
  EXPECT_EQ(catalogue.ForSite("EBAY-DE", kListingsStart + 25 * kMinute)->Listings().size(), 325u);
  EXPECT_EQ(catalogue.ForSite("EBAY-AT", kListingsStart + 25 * kMinute)->Listings().size(), 325u);  // every marketplace
}

TEST(NewListings, ComeFirstInFindingsNewestFirstOrder) {
  Catalogue catalogue({1, 200, 300, kListingsStart});
  const std::vector<std::string> ids = catalogue.AddListings("EBAY-DE", {"Kinderwagen eins"}, kListingsStart + kMinute);
  const std::vector<std::string> later = catalogue.AddListings("EBAY-DE", {"Kinderwagen zwei"}, kListingsStart + 2 * kMinute);
  SearchRequest request;
  // The keywords only exclude one word, so both added listings and many older ones are expected
  // among the results.
  request.Keywords = "-zzqxj";
  request.NewestFirst = true;
  // The search runs a minute after the later addition, so both added listings have started by
  // then.
  const SearchOutcome outcome = FindItemsAdvanced(*catalogue.ForSite("EBAY-DE"), catalogue.Categories(), request, kListingsStart + 3 * kMinute);
  ASSERT_GE(outcome.Items.size(), 3u);
  EXPECT_EQ(outcome.Items[0]->ItemId, later[0]);
  EXPECT_EQ(outcome.Items[1]->ItemId, ids[0]);
  // Past the two added listings, start times must not rise from one item to the next.
  for (size_t i = 2; i < outcome.Items.size(); ++i) EXPECT_GE(outcome.Items[i - 1]->StartTime, outcome.Items[i]->StartTime);
}

// Runs against a started sandbox service with the fixture's small options.
struct NewListingsRequest : testing::SandboxTest {};

TEST_F(NewListingsRequest, AddsOneListingPerLineAndNamesTheirNumbers) {
  httplib::Client client = Raw();
  // The body mixes a CRLF and an LF line end. Both must end a line without leaving a carriage
  // return in the first title.
  const auto answer = client.Post("/sandbox/listings?marketplace=EBAY-AT", "Kinderwgen\r\nBuggy rot\n", "text/plain");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200);
  const MarketplaceListings& site = *service.Data().ForSite("EBAY-AT");
  ASSERT_EQ(site.Listings().size(), 302u);
  // Added listings follow the 300 existing ones in the order of the body's lines.
  const std::string& first = site.Listings()[300].ItemId;
  const std::string& second = site.Listings()[301].ItemId;
  EXPECT_EQ(answer->body, "{\"itemIds\":[\"" + first + "\",\"" + second + "\"]}");
  EXPECT_EQ(site.Listings()[300].Title, "Kinderwgen");
  EXPECT_EQ(site.Listings()[301].Title, "Buggy rot");

  // A request that names no marketplace and carries only an empty line is refused with 400. An
  // unknown marketplace gets 404.
  EXPECT_EQ(client.Post("/sandbox/listings", "\n", "text/plain")->status, 400);
  EXPECT_EQ(client.Post("/sandbox/listings?marketplace=EBAY-XX", "x", "text/plain")->status, 404);
}

}  // namespace
}  // namespace sandbox
