// The Browse API end to end over HTTP: the OAuth token endpoint, item_summary/search with its
// answer and error shapes, paging up to the 10,000th listing, gzip and the injected faults.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "case_name.h"
#include "sandbox/service/browse_endpoint.h"
#include "sandbox/service/token_endpoint.h"
#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

// The form asks for a client_credentials grant with the one scope accepted here, written
// percent-encoded.
const std::string kTokenForm =
    "grant_type=client_credentials&scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope";
const char* kFormType = "application/x-www-form-urlencoded";
const std::string kEveryOption = "buyingOptions:{AUCTION|FIXED_PRICE|BEST_OFFER|CLASSIFIED_AD}";
// The exact body of every refused bearer token in these tests.
const std::string kInvalidToken =
    R"({"errors":[{"errorId":1001,"domain":"OAuth","category":"REQUEST","message":"Invalid access token",)"
    R"("longMessage":"Invalid access token. Check the value of the Authorization HTTP request header."}]})";

// A Basic header built from the AppID and CertID of the given credentials, by default the ones the
// service accepts.
std::string ClientCredentials(const SandboxCredentials& keys = DefaultCredentials()) {
  return BasicAuthorization(keys.AppID, keys.CertID);
}

std::vector<std::string> AllMatches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  // Collects capture group 1 of each match, so the pattern must have at least one group.
  for (std::sregex_iterator i(text.begin(), text.end(), pattern), end; i != end; ++i) found.push_back((*i)[1]);
  return found;
}

// The itemSummaries entries of an answer, each as its own text.
std::vector<std::string> ItemTexts(const std::string& body) {
  std::vector<std::string> items;
  // Splits the answer at each start of an item. Each piece runs up to the next start, so the last
  // one also holds everything after the last item, such as the closing of the array and the
  // object.
  size_t at = body.find("{\"itemId\":");
  while (at != std::string::npos) {
    const size_t next = body.find("{\"itemId\":", at + 1);
    items.push_back(body.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return items;
}

struct BrowseService : SandboxTest {
  explicit BrowseService(ServiceOptions options = SmallOptions()) : SandboxTest(std::move(options)) {}

  httplib::Result RequestToken(const std::string& authorization = ClientCredentials(),
                               const std::string& form = kTokenForm, const char* type = kFormType) {
    httplib::Headers headers;
    // An empty authorization sends no Authorization header at all, which is the "no credentials"
    // case.
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    return Raw().Post(kTokenPath, headers, form, type);
  }

  std::string Token() {
    const auto answer = RequestToken();
    // EXPECT rather than ASSERT, because the helper returns a value. When the pattern does not
    // match, token[1] converts to an empty string, which the service then refuses.
    EXPECT_EQ(answer->status, 200) << answer->body;
    std::smatch token;
    EXPECT_TRUE(std::regex_search(answer->body, token, std::regex(R"x("access_token":"([^"]+)")x")));
    return token[1];
  }

  httplib::Result Search(const std::string& query, const std::string& token, httplib::Headers extra = {},
                         const std::string& marketplace = "EBAY_DE") {
    httplib::Headers headers = std::move(extra);
    // An empty token or marketplace leaves its header out, so a test can send a request without
    // one.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    if (!marketplace.empty()) headers.emplace("X-EBAY-C-MARKETPLACE-ID", marketplace);
    return Raw().Get(std::string(kBrowseSearchPath) + "?" + query, headers);
  }

  // Every category right below the top level: together they hold (nearly) every listing.
  std::string SubCategories() const {
    std::string ids;
    for (const Category& c : service.Data().Categories().Categories())
      if (c.Level == 2) ids += (ids.empty() ? "" : ",") + std::to_string(c.CategoryId);
    return ids;
  }

  // A category below the top level that holds German listings.
  std::string SubCategory() const {
    const CategoryTree& tree = service.Data().Categories();
    for (const Listing& l : service.Data().ForSite("EBAY-DE")->Listings())
      if (const Category* c = tree.Find(l.PrimaryCategoryId); c && c->Level > 1) return std::to_string(c->CategoryId);
    return {};
  }
};

TEST_F(BrowseService, GrantsAnApplicationTokenInEbaysShape) {
  const auto answer = RequestToken();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
  // The token is the fixed prefix followed by at least 80 characters from the given set, with the
  // default lifetime of 7200 seconds.
  EXPECT_TRUE(std::regex_match(
      answer->body,
      std::regex(R"(\{"access_token":"v\^1\.1#[A-Za-z0-9^#+/]{80,}","expires_in":7200,"token_type":"Application Access Token"\})")))
      << answer->body;
  EXPECT_NE(Token(), Token()) << "every grant is a token of its own";
}

struct TokenRefusal {
  const char* name;
  std::string authorization;
  std::string form;
  const char* type;
  int status;
  std::string body;
};

class TokenRefusalTest : public BrowseService, public ::testing::WithParamInterface<TokenRefusal> {};

TEST_P(TokenRefusalTest, AnswersOAuthsErrorShape) {
  const TokenRefusal& c = GetParam();
  const auto answer = RequestToken(c.authorization, c.form, c.type);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, c.status);
  EXPECT_EQ(answer->body, c.body);
  // A refused grant issues no token.
  EXPECT_EQ(service.TokensIssued(), 0);
}

const std::string kInvalidClient = R"({"error":"invalid_client","error_description":"client authentication failed"})";

INSTANTIATE_TEST_SUITE_P(
    Refusals, TokenRefusalTest,
    ::testing::Values(
        TokenRefusal{"no credentials", "", kTokenForm, kFormType, 401, kInvalidClient},
        TokenRefusal{"wrong certificate key", BasicAuthorization(DefaultCredentials().AppID, "falsch"), kTokenForm,
                     kFormType, 401, kInvalidClient},
        TokenRefusal{"wrong application key", BasicAuthorization("fremd", DefaultCredentials().CertID), kTokenForm,
                     kFormType, 401, kInvalidClient},
        TokenRefusal{"no base64", "Basic !!!", kTokenForm, kFormType, 401, kInvalidClient},
        TokenRefusal{"bearer instead of basic", "Bearer abc", kTokenForm, kFormType, 401, kInvalidClient},
        TokenRefusal{"no grant type", ClientCredentials(), "scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope",
                     kFormType, 400,
                     R"({"error":"invalid_request","error_description":"request is missing a required parameter or malformed."})"},
        TokenRefusal{"json body", ClientCredentials(), R"({"grant_type":"client_credentials"})", "application/json",
                     400,
                     R"({"error":"invalid_request","error_description":"request is missing a required parameter or malformed."})"},
        TokenRefusal{"password grant", ClientCredentials(),
                     "grant_type=password&scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope", kFormType, 400,
                     R"({"error":"unsupported_grant_type","error_description":"grant type in request is not supported by the authorization server"})"},
        TokenRefusal{"user scope", ClientCredentials(),
                     "grant_type=client_credentials&scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope%2Fsell.inventory",
                     kFormType, 400,
                     R"({"error":"invalid_scope","error_description":"The requested scope is invalid, unknown, malformed, or exceeds the scope granted to the client"})"},
        TokenRefusal{"no scope", ClientCredentials(), "grant_type=client_credentials", kFormType, 400,
                     R"({"error":"invalid_scope","error_description":"The requested scope is invalid, unknown, malformed, or exceeds the scope granted to the client"})"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(BrowseService, CountsTokenRequestsAndSearches) {
  // The refused grant and the later granted one make two token requests but only one issued token.
  // The search without a token still counts as a Browse request, so two are counted.
  RequestToken("");
  const std::string token = Token();
  Search("q=a", token);
  Search("q=a", "");
  EXPECT_EQ(service.TokenRequests(), 2);
  EXPECT_EQ(service.TokensIssued(), 1);
  EXPECT_EQ(service.BrowseRequests(), 2);
  const auto stats = Raw().Get(kStatsPath);
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->body, R"({"tokenRequests":2,"tokensIssued":1,"browseRequests":2})");
}

TEST_F(BrowseService, SearchesOnlyWithATokenOfItsOwn) {
  const std::string query = "category_ids=" + SubCategory();
  const std::string token = Token();
  EXPECT_EQ(Search(query, token)->status, 200);
  // Refused alike: no token, a token of the right shape that was never issued, and an issued token
  // with one character added.
  for (const std::string& other : {std::string(), std::string("v^1.1#i^1#p^1#r^0#I^3#f^0#t^fremd"), token + "x"}) {
    const auto answer = Search(query, other);
    EXPECT_EQ(answer->status, 401);
    EXPECT_EQ(answer->body, kInvalidToken);
  }
  // The Trading token is sent as the whole Authorization value, without Bearer.
  const auto user = Raw().Get(std::string(kBrowseSearchPath) + "?" + query,
                              {{"Authorization", DefaultCredentials().Token}, {"X-EBAY-C-MARKETPLACE-ID", "EBAY_DE"}});
  EXPECT_EQ(user->status, 401) << "the Trading token is no OAuth token";
  // Revoking invalidates the tokens already issued.
  service.RevokeTokens();
  EXPECT_EQ(Search(query, token)->body, kInvalidToken);
}

struct ShortTokens : BrowseService {
  static ServiceOptions WithLifetime(int64_t seconds) {
    ServiceOptions options = SmallOptions();
    options.TokenLifetimeSeconds = seconds;
    return options;
  }
  // A lifetime of one second, which the grant reports as expires_in.
  ShortTokens() : BrowseService(WithLifetime(1)) {}
};

TEST_F(ShortTokens, TokensExpireAfterTheirLifetime) {
  const auto grant = RequestToken();
  EXPECT_NE(grant->body.find(R"("expires_in":1,)"), std::string::npos) << grant->body;
  const std::string token = Token();
  const std::string query = "category_ids=" + SubCategory();
  EXPECT_EQ(Search(query, token)->status, 200);
  // 1.1 s is just over the one-second lifetime.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const auto expired = Search(query, token);
  EXPECT_EQ(expired->status, 401);
  EXPECT_EQ(expired->body, kInvalidToken);
  EXPECT_EQ(Search(query, Token())->status, 200) << "a new grant works again";
}

TEST_F(BrowseService, AnswersAPageInEbaysShape) {
  const std::string category = SubCategory();
  // encode_query_param percent-encodes the braces, colon and pipes of the filter, as the expected
  // href shows.
  const auto answer = Search("category_ids=" + category + "&filter=" + httplib::detail::encode_query_param(kEveryOption) + "&limit=3",
                             Token());
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
  const std::string base = service.BaseUrl() + kBrowseSearchPath + "?category_ids=" + category +
                           "&filter=buyingOptions%3A%7BAUCTION%7CFIXED_PRICE%7CBEST_OFFER%7CCLASSIFIED_AD%7D";
  // href repeats the query as sent and adds limit and offset, even where the request gave no
  // offset.
  EXPECT_TRUE(answer->body.starts_with(R"({"href":")" + base + R"(&limit=3&offset=0","total":)")) << answer->body;
  const int total = std::stoi(AllMatches(answer->body, std::regex(R"("total":(\d+))")).at(0));
  ASSERT_GT(total, 3);
  EXPECT_NE(answer->body.find(R"("next":")" + base + "&limit=3&offset=3\""), std::string::npos);
  // The first page has no prev link.
  EXPECT_EQ(answer->body.find("\"prev\""), std::string::npos);
  EXPECT_NE(answer->body.find(R"("limit":3,"offset":0,"itemSummaries":[)"), std::string::npos);
  const auto items = ItemTexts(answer->body);
  ASSERT_EQ(items.size(), 3u);
  const std::regex shape(
      R"x(\{"itemId":"v1\|(\d{12})\|0","title":"[^"]+","categories":\[\{"categoryId":"\d+","categoryName":"[^"]+"\}.*)x"
      R"x("price":\{"value":"\d+\.\d\d","currency":"EUR".*"buyingOptions":\[.*"seller":\{"username":"[^"]+",)x"
      R"x("feedbackPercentage":"\d+\.\d","feedbackScore":\d+,"sellerAccountType":"(BUSINESS|INDIVIDUAL)"\}.*)x"
      R"x("itemEndDate":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","legacyItemId":"(\d{12})".*)x");
  for (const std::string& item : items) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(item, parts, shape)) << item;
    // parts[1] is the number inside itemId, parts[2] the seller account type and parts[3]
    // legacyItemId.
    EXPECT_EQ(parts[1], parts[3]) << "legacyItemId is the middle of itemId";
    EXPECT_NE(item.find(R"("image":{"imageUrl":")" + service.BaseUrl() + "/pictures/" + parts[1].str() + ".png\"}"),
              std::string::npos);
  }
}

struct PropertyCase {
  const char* name;
  std::string filter;
  std::string pattern;  // every item of the answer matches it
};

class BrowseFilterProperties : public BrowseService, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(BrowseFilterProperties, EveryItemFoundHasTheProperty) {
  const std::string token = Token();
  const std::string category = "category_ids=" + SubCategories();
  const auto all = Search(category + "&filter=" + httplib::detail::encode_query_param(kEveryOption), token);
  // limit=200 lets up to 200 filtered items be checked against the pattern.
  const auto filtered = Search(category + "&limit=200&filter=" + httplib::detail::encode_query_param(GetParam().filter), token);
  ASSERT_EQ(filtered->status, 200) << filtered->body;
  const auto totalOf = [](const std::string& body) {
    return std::stoi(AllMatches(body, std::regex(R"("total":(\d+))")).at(0));
  };
  // The filter must keep some listings but not all of them, or the property check would prove
  // nothing.
  EXPECT_GT(totalOf(filtered->body), 0);
  EXPECT_LT(totalOf(filtered->body), totalOf(all->body));
  for (const std::string& item : ItemTexts(filtered->body))
    EXPECT_TRUE(std::regex_search(item, std::regex(GetParam().pattern))) << item;
}

// The empty filter checks the default: every item found offers FIXED_PRICE.
INSTANTIATE_TEST_SUITE_P(
    Filters, BrowseFilterProperties,
    ::testing::Values(
        PropertyCase{"fixed price by default", "", R"("buyingOptions":\[[^\]]*"FIXED_PRICE")"},
        PropertyCase{"auctions", "buyingOptions:{AUCTION}", R"("buyingOptions":\["AUCTION")"},
        PropertyCase{"free shipping", kEveryOption + ",maxDeliveryCost:0", R"("shippingCost":\{"value":"0\.00")"},
        PropertyCase{"business sellers", kEveryOption + ",sellerAccountTypes:{BUSINESS}",
                     R"("sellerAccountType":"BUSINESS")"},
        PropertyCase{"located in Germany", kEveryOption + ",itemLocationCountry:DE",
                     R"("itemLocation":\{[^}]*"country":"DE")"},
        PropertyCase{"new", kEveryOption + ",conditionIds:{1000}", R"("conditionId":"1000")"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(BrowseService, RefusalsAndWarningsComeInEbaysErrorShape) {
  const std::string token = Token();
  // eBay's contract lists 12002 under 200: the search is answered without the filter, and says so.
  const auto filter = Search("q=a&filter=" + httplib::detail::encode_query_param("price:[1..zwei],priceCurrency:EUR"), token);
  EXPECT_EQ(filter->status, 200);
  EXPECT_NE(filter->body.find(
                R"("warnings":[{"errorId":12002,"domain":"API_BROWSE","category":"REQUEST","message":"The price value is )"
                R"(invalid. For the valid values, refer to the API call documentation.","longMessage":"The price value is )"
                R"(invalid. For the valid values, refer to the API call documentation.","parameters":[{"name":"filterName",)"
                R"("value":"price"}]}]})"),
            std::string::npos)
      << filter->body;
  std::string sellers;
  // 251 names, s0 to s250, one more than the sellers filters accept.
  for (int i = 0; i < 251; ++i) sellers += (i ? "|s" : "s") + std::to_string(i);
  const auto tooMany = Search("q=a&filter=" + httplib::detail::encode_query_param("excludeSellers:{" + sellers + "}"), token);
  EXPECT_EQ(tooMany->status, 400);
  EXPECT_NE(tooMany->body.find(R"("errorId":12032,)"), std::string::npos) << tooMany->body;
  // An unknown marketplace is refused with 409, and the message names it.
  const auto marketplace = Search("q=a", token, {}, "EBAY_XY");
  EXPECT_EQ(marketplace->status, 409);
  EXPECT_NE(marketplace->body.find(R"("errorId":12019,"domain":"API_BROWSE","category":"BUSINESS","message":"Currently, the EBAY_XY marketplace is not supported.)"),
            std::string::npos)
      << marketplace->body;
  // A limit of 500 is above the largest accepted limit of 200.
  const auto limit = Search("q=a&limit=500", token);
  EXPECT_EQ(limit->status, 400);
  EXPECT_NE(limit->body.find(R"("errorId":12006,)"), std::string::npos);
}

TEST_F(BrowseService, CompressesWhenAskedAndObeysTheFaults) {
  const std::string token = Token();
  const std::string query = "category_ids=" + SubCategory();
  // The answer is gzip-compressed only when the request asks for it; Gunzip must inflate it back
  // to a document that begins like any answer.
  const auto zipped = Search(query, token, {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
  const auto inflated = Gunzip(zipped->body);
  ASSERT_TRUE(inflated);
  EXPECT_TRUE(inflated->starts_with(R"({"href":")"));

  // Fault header values: status=N answers with that status, retry-after adds the header only when
  // given, failure=N sends that error with status 500, warning=N adds a warning to a normal
  // answer, and invalid-xml cuts the document short.
  EXPECT_EQ(Search(query, token, {{kFaultHeader, "status=503"}})->status, 503);
  const auto busy = Search(query, token, {{kFaultHeader, "status=429,retry-after=7"}});
  EXPECT_EQ(busy->status, 429);
  EXPECT_EQ(busy->get_header_value("Retry-After"), "7");
  EXPECT_FALSE(Search(query, token, {{kFaultHeader, "status=503"}})->has_header("Retry-After"));
  const auto failure = Search(query, token, {{kFaultHeader, "failure=12000"}});
  EXPECT_EQ(failure->status, 500);
  EXPECT_TRUE(failure->body.starts_with(R"({"errors":[{"errorId":12000,"domain":"API_BROWSE","category":"APPLICATION",)"));
  const auto warning = Search(query, token, {{kFaultHeader, "warning=12015"}});
  EXPECT_EQ(warning->status, 200);
  EXPECT_NE(warning->body.find(R"("warnings":[{"errorId":12015,)"), std::string::npos);
  const auto cut = Search(query, token, {{kFaultHeader, "invalid-xml"}});
  EXPECT_FALSE(cut->body.ends_with("}")) << "the document stops in the middle";
  // Without the fault header the token endpoint answers normally; with status=502 it fails too.
  EXPECT_EQ(RequestToken(ClientCredentials(), kTokenForm, kFormType)->status, 200);
  httplib::Headers slow{{"Authorization", ClientCredentials()}, {kFaultHeader, "status=502"}};
  EXPECT_EQ(Raw().Post(kTokenPath, slow, kTokenForm, kFormType)->status, 502) << "the token endpoint fails on demand too";
}

struct TenThousand : BrowseService {
  static ServiceOptions Large() {
    ServiceOptions options;
    // 14,000 listings across 60 categories, so that the total found can pass 10,000.
    options.Listings = 14'000;
    options.Categories = 60;
    return options;
  }
  TenThousand() : BrowseService(Large()) {}
};

TEST_F(TenThousand, ServesNoListingBeyondTheTenThousandth) {
  const std::string token = Token();
  const std::string query =
      "category_ids=" + SubCategories() + "&filter=" + httplib::detail::encode_query_param(kEveryOption) + "&limit=200";
  const auto first = Search(query, token);
  ASSERT_EQ(first->status, 200) << first->body;
  ASSERT_GT(std::stoi(AllMatches(first->body, std::regex(R"("total":(\d+))")).at(0)), 10'000);

  // Offset 9800 with limit 200 serves listings 9801 to 10,000, the last page allowed: it has no
  // next link, and prev points to offset 9600.
  const auto last = Search(query + "&offset=9800", token);
  EXPECT_EQ(ItemTexts(last->body).size(), 200u);
  EXPECT_EQ(last->body.find("\"next\""), std::string::npos) << "no page after the 10,000th listing";
  EXPECT_NE(last->body.find("&limit=200&offset=9600\""), std::string::npos) << "prev";

  // Offset 10000 would start past the 10,000th listing and is refused with 12029 and status 400.
  const auto beyond = Search(query + "&offset=10000", token);
  EXPECT_EQ(beyond->status, 400);
  EXPECT_NE(beyond->body.find(R"("errorId":12029,)"), std::string::npos);

  // Limit 1 at offset 9999 still serves exactly one listing, the 10,000th.
  const auto single = Search("category_ids=" + SubCategories() + "&filter=" +
                                 httplib::detail::encode_query_param(kEveryOption) + "&limit=1&offset=9999",
                             token);
  EXPECT_EQ(ItemTexts(single->body).size(), 1u);
}

}  // namespace
}  // namespace sandbox::testing
