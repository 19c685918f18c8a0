// virelo-sandbox under load as the program loads it: one findItemsAdvanced page of 100 listings
// (goal: under 5 ms without compression), one Browse item_summary/search page of 200 listings and
// the whole GetCategories tree of 20,000 categories (goal: under 1 s), each a full HTTP round trip
// on a kept-alive loopback connection.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <string>

#include "sandbox/search_engine.h"
#include "sandbox/service/browse_endpoint.h"
#include "sandbox/service/browse_response.h"
#include "sandbox/service/browse_search.h"
#include "sandbox/service/finding_response.h"
#include "sandbox/service/sandbox_service.h"
#include "sandbox/service/token_endpoint.h"

namespace {

using sandbox::SandboxService;

// Caches one started service per category count for the whole process, so every benchmark asking
// for 2,000 categories shares one instance, 20,000 gets a second, and each startup happens before
// a timed loop.
SandboxService& Service(int categories) {
  static std::map<int, std::unique_ptr<SandboxService>> services;
  // operator[] inserts a null pointer for a new count, which the test below turns into a started
  // service.
  auto& service = services[categories];
  if (!service) {
    sandbox::ServiceOptions options;
    options.Categories = categories;  // 5,000 listings per marketplace, the default
    service = std::make_unique<SandboxService>(options);
    service->Start();
  }
  return *service;
}

// Finding operation headers; the given Accept-Encoding decides whether the sandbox may compress
// its answer.
httplib::Headers SearchHeaders(const std::string& encoding) {
  return {{"X-EBAY-SOA-OPERATION-NAME", "findItemsAdvanced"},
          {"X-EBAY-SOA-SECURITY-APPNAME", sandbox::DefaultCredentials().AppID},
          {"X-EBAY-SOA-SERVICE-VERSION", "1.13.0"},
          {"X-EBAY-SOA-GLOBAL-ID", "EBAY-DE"},
          {"Accept-Encoding", encoding}};
}

// Asks for page 3 at 100 entries with duplicate hiding and the seller and store selectors, the
// same request BM_SearchPage100Document builds in memory.
const char* kPageRequest =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><findItemsAdvancedRequest )"
    R"(xmlns="http://www.ebay.com/marketplace/search/v1/services"><itemFilter><name>HideDuplicateItems</name>)"
    R"(<value>true</value></itemFilter><paginationInput><pageNumber>3</pageNumber><entriesPerPage>100)"
    R"(</entriesPerPage></paginationInput><outputSelector>SellerInfo</outputSelector><outputSelector>StoreInfo)"
    R"(</outputSelector><descriptionSearch>false</descriptionSearch></findItemsAdvancedRequest>)";

void SearchPage(benchmark::State& state, const std::string& encoding) {
  SandboxService& service = Service(2000);
  // One client for the whole run; with keep-alive each iteration after the first reuses the
  // loopback connection.
  httplib::Client client("127.0.0.1", service.Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);  // as curl, the program's transport, does
  // Bodies stay as sent, so a gzip reply is timed and counted in its compressed size.
  client.set_decompress(false);
  const httplib::Headers headers = SearchHeaders(encoding);
  size_t bytes = 0;
  for (auto _ : state) {
    const auto reply = client.Post(sandbox::kFindingPath, headers, kPageRequest, "text/xml");
    // The count marker can only be found in an uncompressed body, so for gzip any reply counts as
    // a page, while for identity the searchResult must read count 100.
    const bool page = reply && (encoding != "identity" ||
                                reply->body.find("<searchResult count=\"100\">") != std::string::npos);
    if (!page) {
      state.SkipWithError("no page of 100 listings");
      // Leaves the loop at once after the error so no further requests are sent.
      break;
    }
    // Only the last reply's size is kept and reported as answer_bytes.
    bytes = reply->body.size();
  }
  state.counters["answer_bytes"] = static_cast<double>(bytes);
}

void BM_SearchPage100(benchmark::State& state) { SearchPage(state, "identity"); }
void BM_SearchPage100Gzip(benchmark::State& state) { SearchPage(state, "gzip"); }

void BM_CategoryTree20000(benchmark::State& state) {
  SandboxService& service = Service(20000);
  const sandbox::SandboxCredentials keys = sandbox::DefaultCredentials();
  httplib::Client client("127.0.0.1", service.Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  // Trading headers carry the call name and the service's default developer, app and cert keys;
  // the token travels in the body below.
  const httplib::Headers headers = {
      {"X-EBAY-API-COMPATIBILITY-LEVEL", "1279"}, {"X-EBAY-API-CALL-NAME", "GetCategories"},
      {"X-EBAY-API-SITEID", "77"},                {"X-EBAY-API-DEV-NAME", keys.DevID},
      {"X-EBAY-API-APP-NAME", keys.AppID},        {"X-EBAY-API-CERT-NAME", keys.CertID},
      {"Accept-Encoding", "identity"}};
  const std::string body =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><GetCategoriesRequest )"
      R"(xmlns="urn:ebay:apis:eBLBaseComponents"><RequesterCredentials><eBayAuthToken>)" +
      keys.Token + "</eBayAuthToken></RequesterCredentials><DetailLevel>ReturnAll</DetailLevel>"
                   "<CategorySiteID>77</CategorySiteID></GetCategoriesRequest>";
  size_t bytes = 0;
  for (auto _ : state) {
    const auto reply = client.Post(sandbox::kTradingPath, headers, body, "text/xml");
    // The whole tree is recognised by its CategoryCount element; no reply or any other count ends
    // the run with an error.
    if (!reply || reply->body.find("<CategoryCount>20000</CategoryCount>") == std::string::npos) {
      state.SkipWithError("no tree of 20,000 categories");
      break;
    }
    bytes = reply->body.size();
  }
  state.counters["answer_bytes"] = static_cast<double>(bytes);
}

// An application token of the service, as the program fetches it before its first Browse call.
std::string BrowseToken(httplib::Client& client) {
  // Client-credentials grant, authenticated with Basic from the app and cert IDs.
  const sandbox::SandboxCredentials keys = sandbox::DefaultCredentials();
  const auto reply = client.Post(sandbox::kTokenPath, {{"Authorization", sandbox::BasicAuthorization(keys.AppID, keys.CertID)}},
                                 "grant_type=client_credentials&scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope",
                                 "application/x-www-form-urlencoded");
  // The token is cut out of the JSON text by searching for the key: for a body
  // {"access_token":"abc",...} start lands on a and the substring stops before the next quote,
  // giving abc.
  const std::string key = "\"access_token\":\"";
  // A failed request or a body without the key yields an empty token.
  if (!reply || reply->body.find(key) == std::string::npos) return {};
  const size_t start = reply->body.find(key) + key.size();
  return reply->body.substr(start, reply->body.find('"', start) - start);
}

// Every category right below the top level, so that the search spans the whole catalogue.
std::string SubCategories(const SandboxService& service) {
  // Joins level-2 category ids with commas, so ids 3, 7 and 9 give "3,7,9"; with none the string
  // stays empty.
  std::string ids;
  for (const sandbox::Category& c : service.Data().Categories().Categories())
    if (c.Level == 2) ids += (ids.empty() ? "" : ",") + std::to_string(c.CategoryId);
  return ids;
}

void BrowsePage(benchmark::State& state, const std::string& encoding) {
  SandboxService& service = Service(2000);
  httplib::Client client("127.0.0.1", service.Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_decompress(false);
  // The token is fetched once, before timing, over the same client; an empty token still produces
  // the header.
  const httplib::Headers headers = {{"Authorization", "Bearer " + BrowseToken(client)},
                                    {"X-EBAY-C-MARKETPLACE-ID", "EBAY_DE"},
                                    {"Accept-Encoding", encoding}};
  // The filter is the URL-encoded form of the buyingOptions filter BM_BrowsePage200Document passes
  // decoded; offset 400 with limit 200 asks for the third page of 200.
  const std::string path = std::string(sandbox::kBrowseSearchPath) + "?category_ids=" + SubCategories(service) +
                           "&filter=buyingOptions%3A%7BAUCTION%7CFIXED_PRICE%7CBEST_OFFER%7CCLASSIFIED_AD%7D"
                           "&limit=200&offset=400";
  size_t bytes = 0;
  for (auto _ : state) {
    const auto reply = client.Get(path, headers);
    // Needs status 200 and, for uncompressed bodies, the JSON fragment where offset 400 is
    // directly followed by the itemSummaries array.
    const bool page = reply && reply->status == 200 &&
                      (encoding != "identity" || reply->body.find("\"offset\":400,\"itemSummaries\":[") != std::string::npos);
    if (!page) {
      state.SkipWithError("no Browse page of 200 listings");
      break;
    }
    bytes = reply->body.size();
  }
  state.counters["answer_bytes"] = static_cast<double>(bytes);
}

void BM_BrowsePage200(benchmark::State& state) { BrowsePage(state, "identity"); }
void BM_BrowsePage200Gzip(benchmark::State& state) { BrowsePage(state, "gzip"); }

// The same page without HTTP: the search over the marketplace and the answer document.
void BM_SearchPage100Document(benchmark::State& state) {
  SandboxService& service = Service(2000);
  // Dereferenced without a check, so the service data must hold the EBAY-DE marketplace.
  const sandbox::MarketplaceListings& listings = *service.Data().ForSite("EBAY-DE");
  sandbox::SearchRequest request;
  // Mirrors kPageRequest: duplicate hiding, seller and store selectors and page 3.
  request.ItemFilters = {{"HideDuplicateItems", {"true"}}};
  request.OutputSelectors = {"SellerInfo", "StoreInfo"};
  request.PageNumber = 3;
  for (auto _ : state) {
    // The clock is read each iteration, and that one instant goes to both the search and the page
    // writer.
    const sandbox::UtcMillis now = sandbox::NowMillis();
    const sandbox::SearchOutcome outcome =
        sandbox::FindItemsAdvanced(listings, service.Data().Categories(), request, now);
    const sandbox::FindingPage page{request, outcome, {listings, service.Data().Categories(), now, service.BaseUrl(), {}}};
    benchmark::DoNotOptimize(sandbox::WriteSearchAnswer(page, std::nullopt));
  }
}

// The Browse page of 200 listings without HTTP: the search, its order and the JSON answer.
void BM_BrowsePage200Document(benchmark::State& state) {
  SandboxService& service = Service(2000);
  const sandbox::MarketplaceListings& listings = *service.Data().ForSite("EBAY-DE");
  const httplib::Params params = {{"category_ids", SubCategories(service)},
                                  {"filter", "buyingOptions:{AUCTION|FIXED_PRICE|BEST_OFFER|CLASSIFIED_AD}"},
                                  {"limit", "200"},
                                  {"offset", "400"}};
  // std::get throws std::bad_variant_access unless the parameters read as a BrowseRequest, so
  // these parameters must be accepted.
  const auto read = sandbox::ReadBrowseRequest(params, "EBAY_DE");
  const sandbox::BrowseRequest& request = std::get<sandbox::BrowseRequest>(read);
  for (auto _ : state) {
    auto searched = sandbox::SearchBrowse(listings, service.Data().Categories(), request, sandbox::NowMillis());
    sandbox::BrowseResult& result = std::get<sandbox::BrowseResult>(searched);
    // The items are moved into the page; the next iteration runs a fresh search, so nothing reads
    // the moved-from vector.
    const sandbox::BrowsePage page{params, request, result.Total, result.Total, std::move(result.Items)};
    benchmark::DoNotOptimize(sandbox::WriteBrowseAnswer(
        page, {listings, service.Data().Categories(), service.BaseUrl(), request.Pickup, request.Extended}, {}));
  }
}

}  // namespace

// Registration order is run order, so the two in-process document benchmarks run before the HTTP
// ones and the first of them starts the 2,000-category service.
BENCHMARK(BM_BrowsePage200Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPage100Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPage100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPage100Gzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowsePage200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowsePage200Gzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryTree20000)->Unit(benchmark::kMillisecond);
