// The pages of one search cut one snapshot of its matches, as eBay's index does: pages asked for
// side by side, or after listings of the result have ended, hold the same listings in the same
// order as the first page's search found them, for Finding and Browse alike.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <string>
#include <vector>

#include "sandbox/catalogue.h"
#include "sandbox/search_engine.h"
#include "sandbox/service/browse_endpoint.h"
#include "sandbox/service/credentials.h"
#include "sandbox/service/finding_endpoint.h"
#include "sandbox/service/match_cache.h"
#include "sandbox/service/token_issuer.h"

namespace sandbox::testing {
namespace {

constexpr UtcMillis kStart = 1'717'243'200'000;  // 2024-06-01T12:00:00Z

// The item numbers of an answer, in its order.
std::vector<std::string> ItemIds(const std::string& body, const std::regex& pattern) {
  std::vector<std::string> ids;
  for (auto m = std::sregex_iterator(body.begin(), body.end(), pattern); m != std::sregex_iterator(); ++m)
    ids.push_back((*m)[1].str());
  return ids;
}

struct SnapshotTest : ::testing::Test {
  Catalogue catalogue{[] {
    CatalogueOptions o;
    o.ListingsPerMarketplace = 700;
    o.CategoryCount = 200;
    o.Now = kStart;
    return o;
  }()};
  SandboxCredentials keys = DefaultCredentials();

  // The listings found at `now` for "everything", in the order eBay lists them.
  std::vector<std::string> Everything(UtcMillis now) const {
    SearchRequest request;
    request.Keywords = "-zzqxj";
    const MarketplaceListings& site = *catalogue.ForSite("EBAY-DE");
    const auto matched = MatchingListings(site, catalogue.Categories(), request, now);
    std::vector<std::string> ids;
    for (uint32_t index : std::get<std::vector<uint32_t>>(matched)) ids.push_back(site.Listings()[index].ItemId);
    return ids;
  }
  // The same listings as Finding's pages of 100 cut them, one page after the other (a page
  // boundary may let a listing recur, as eBay's do).
  std::vector<std::string> EverythingByPages(UtcMillis now) const {
    SearchRequest request;
    request.Keywords = "-zzqxj";
    const MarketplaceListings& site = *catalogue.ForSite("EBAY-DE");
    const auto matched = MatchingListings(site, catalogue.Categories(), request, now);
    const auto& matches = std::get<std::vector<uint32_t>>(matched);
    std::vector<std::string> ids;
    for (request.PageNumber = 1; request.PageNumber <= static_cast<int>((matches.size() + 99) / 100); ++request.PageNumber)
      for (const Listing* listing : PageOfMatches(site, matches, request).Items) ids.push_back(listing->ItemId);
    return ids;
  }
  // The first instant after `now` at which one of these listings has ended.
  UtcMillis FirstEndAfter(const std::vector<std::string>& ids, UtcMillis now) const {
    const MarketplaceListings& site = *catalogue.ForSite("EBAY-DE");
    UtcMillis first = 0;
    for (const std::string& id : ids) {
      const UtcMillis end = site.FindListing(id)->EndTime;
      if (end > now && (first == 0 || end < first)) first = end;
    }
    return first + 1;
  }
};

httplib::Request FindingPage(const SandboxCredentials& keys, int page) {
  httplib::Request request;
  request.set_header("X-EBAY-SOA-OPERATION-NAME", "findItemsAdvanced");
  request.set_header("X-EBAY-SOA-SECURITY-APPNAME", keys.AppID);
  request.set_header("X-EBAY-SOA-SERVICE-VERSION", "1.13.0");
  request.set_header("X-EBAY-SOA-GLOBAL-ID", "EBAY-DE");
  request.body = "<findItemsAdvancedRequest xmlns=\"http://www.ebay.com/marketplace/search/v1/services\">"
                 "<keywords>-zzqxj</keywords><paginationInput><entriesPerPage>100</entriesPerPage><pageNumber>" +
                 std::to_string(page) + "</pageNumber></paginationInput></findItemsAdvancedRequest>";
  return request;
}

TEST_F(SnapshotTest, FindingPagesAfterListingsEndedStillCutTheFirstPagesResult) {
  FindingEndpoint finding(catalogue, keys);
  // The first page a second before a listing of the result ends, the others just after it.
  const UtcMillis later = FirstEndAfter(Everything(kStart), kStart);
  const UtcMillis first = later - kSecond;
  ASSERT_LT(later - first, kMatchLifetime);
  const std::vector<std::string> found = Everything(first);
  ASSERT_GT(found.size(), 300u);
  ASSERT_LT(Everything(later).size(), found.size());
  const std::vector<std::string> expected = EverythingByPages(first);

  const std::regex itemId("<itemId>(\\d+)</itemId>");
  std::vector<std::string> read = ItemIds(finding.Serve(FindingPage(keys, 1), {}, "http://x", first).Body, itemId);
  for (int page = 2; page <= static_cast<int>((found.size() + 99) / 100); ++page) {
    const std::vector<std::string> ids = ItemIds(finding.Serve(FindingPage(keys, page), {}, "http://x", later).Body, itemId);
    read.insert(read.end(), ids.begin(), ids.end());
  }
  EXPECT_EQ(read, expected);
}

TEST_F(SnapshotTest, AFaultForOnePageLeavesTheOtherPagesAlone) {
  FindingEndpoint finding(catalogue, keys);
  AckFault fault;
  fault.Ack = AckFault::Kind::Failure;
  fault.ErrorId = 18;
  fault.Page = 2;
  const std::string one = finding.Serve(FindingPage(keys, 1), fault, "http://x", kStart).Body;
  const std::string two = finding.Serve(FindingPage(keys, 2), fault, "http://x", kStart).Body;
  EXPECT_NE(one.find("<ack>Success</ack>"), std::string::npos) << one.substr(0, 300);
  EXPECT_NE(two.find("<ack>Failure</ack>"), std::string::npos) << two.substr(0, 300);
  EXPECT_NE(two.find("<errorId>18</errorId>"), std::string::npos);
}

}  // namespace
}  // namespace sandbox::testing
