// The Browse component against a small loopback stub of eBay's token service and search: the
// token's reuse and renewal, the headers and query of a search, and eBay's JSON errors.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "ebaykit/ebay_browse.h"
#include "http_stub.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPage = R"({"href":"x","total":1,"limit":200,"offset":0,"itemSummaries":[{"legacyItemId":"1"}]})";

class BrowseStub {
 public:
  BrowseStub() {
    FStub.Post("/identity/v1/oauth2/token", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(FLock);
      ++TokenRequests;
      TokenAuthorization = req.get_header_value("Authorization");
      TokenBody = req.body;
      TokenContentType = req.get_header_value("Content-Type");
      if (RefuseKeys) {
        res.status = 401;
        res.set_content(R"({"error":"invalid_client","error_description":"client authentication failed"})",
                        "application/json");
        return;
      }
      const std::string token = "TOKEN" + std::to_string(TokenRequests);
      res.set_content(R"({"access_token":")" + token + R"(","expires_in":)" + std::to_string(ExpiresIn) +
                          R"(,"token_type":"Application Access Token"})",
                      "application/json");
    });
    FStub.Get("/buy/browse/v1/item_summary/search", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(FLock);
      ++SearchRequests;
      SearchAuthorization = req.get_header_value("Authorization");
      Marketplace = req.get_header_value("X-EBAY-C-MARKETPLACE-ID");
      EndUser = req.get_header_value("X-EBAY-C-ENDUSERCTX");
      Target = req.target;
      Filter = req.get_param_value("filter");
      if (SearchAuthorization == "Bearer " + RefusedToken || RefuseEveryToken) {
        res.status = 401;
        res.set_content(R"({"errors":[{"errorId":1001,"domain":"OAuth","category":"REQUEST","message":"Invalid access token"}]})",
                        "application/json");
        return;
      }
      res.status = Status;
      res.set_content(Answer, "application/json");
    });
    FStub.Start();
  }
  std::string Base() const { return FStub.Base(); }

  // What the stub answers and refuses.
  int ExpiresIn = 7200;
  bool RefuseKeys = false;
  std::string RefusedToken;
  bool RefuseEveryToken = false;
  int Status = 200;
  std::string Answer = kPage;
  // What it received.
  std::atomic<int> TokenRequests{0}, SearchRequests{0};
  std::string TokenAuthorization, TokenBody, TokenContentType;
  std::string SearchAuthorization, Marketplace, EndUser, Target, Filter;

 private:
  std::mutex FLock;
  THttpStub FStub;
};

struct BrowseFixture : ::testing::Test {
  BrowseStub stub;
  TeBayBrowse browse;
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();

  void SetUp() override {
    TeBaySession& s = *browse.Session();
    s.SetAppID("APP-ID");
    s.SetCertID("CERT-ID");
    s.SetIdentityUrl(stub.Base() + "/identity/v1/oauth2/token");
    s.SetBrowseUrl(stub.Base() + "/buy/browse/v1");
    browse.HTTP()->SetRetries(1);
    browse.ApplicationToken().SetClock([this] { return now; });
    TeBayBrowseSearchRequest& r = browse.SearchRequest();
    r.SetParam("q", "rotes Fahrrad");
    r.SetParam("filter", "price:[10..50],priceCurrency:EUR");
    r.SetParam("limit", "200");
    r.SetParam("offset", "0");
    r.MarketplaceId = "EBAY_DE";
    r.EndUserContext = "contextualLocation=country=DE,zip=10115";
  }
};

TEST_F(BrowseFixture, FetchesATokenWithTheApplicationKeysAndSearchesWithIt) {
  ASSERT_TRUE(browse.Call()) << browse.Error().EStr;
  EXPECT_EQ(stub.TokenRequests, 1);
  // base64 of "APP-ID:CERT-ID", written out by hand
  EXPECT_EQ(stub.TokenAuthorization, "Basic QVBQLUlEOkNFUlQtSUQ=");
  EXPECT_EQ(stub.TokenContentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(stub.TokenBody, "grant_type=client_credentials&scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope");
  EXPECT_EQ(stub.SearchAuthorization, "Bearer TOKEN1");
  EXPECT_EQ(stub.Marketplace, "EBAY_DE");
  // sent percent-encoded; the stub's HTTP library hands header values over decoded
  EXPECT_EQ(stub.EndUser, "contextualLocation=country=DE,zip=10115");
  EXPECT_EQ(stub.Target,
            "/buy/browse/v1/item_summary/search?q=rotes%20Fahrrad&filter=price%3A%5B10..50%5D%2CpriceCurrency%3AEUR"
            "&limit=200&offset=0");
  EXPECT_EQ(stub.Filter, "price:[10..50],priceCurrency:EUR");
  EXPECT_EQ(browse.ResponseBody(), kPage);
  EXPECT_GE(browse.ResponseBody().capacity(), browse.ResponseBody().size() + 64);
}

TEST_F(BrowseFixture, ReusesTheTokenUntilFiveMinutesBeforeItExpires) {
  stub.ExpiresIn = 3600;
  ASSERT_TRUE(browse.Call());
  now += 54min;
  ASSERT_TRUE(browse.Call());
  EXPECT_EQ(stub.TokenRequests, 1);
  EXPECT_EQ(stub.SearchAuthorization, "Bearer TOKEN1");
  now += 2min;  // 56 minutes: less than five left
  ASSERT_TRUE(browse.Call());
  EXPECT_EQ(stub.TokenRequests, 2);
  EXPECT_EQ(stub.SearchAuthorization, "Bearer TOKEN2");
}

TEST_F(BrowseFixture, FetchesANewTokenOnceWhenTheSearchRefusesIt) {
  stub.RefusedToken = "TOKEN1";
  ASSERT_TRUE(browse.Call()) << browse.Error().EStr;
  EXPECT_EQ(stub.TokenRequests, 2);
  EXPECT_EQ(stub.SearchRequests, 2);
  EXPECT_EQ(stub.SearchAuthorization, "Bearer TOKEN2");
}

TEST_F(BrowseFixture, ReportsEbaysErrorWhenTheNewTokenIsRefusedToo) {
  stub.RefuseEveryToken = true;
  EXPECT_FALSE(browse.Call());
  EXPECT_EQ(stub.TokenRequests, 2);
  EXPECT_EQ(stub.SearchRequests, 2);
  EXPECT_EQ(browse.Error().EType, xekServiceError);
  EXPECT_EQ(browse.Error().ECode, "1001");
  EXPECT_EQ(browse.Error().EStr, "EBAY Error : Invalid access token");
}

struct ErrorCase {
  const char* Name;
  int Status;
  const char* Answer;
  int16_t Kind;
  const char* Code;
  const char* Text;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }

class BrowseErrors : public BrowseFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(BrowseErrors, ReachTheErrorRecord) {
  stub.Status = GetParam().Status;
  stub.Answer = GetParam().Answer;
  const bool ok = browse.Call();
  EXPECT_EQ(ok, GetParam().Kind == xekNone || GetParam().Kind == xekServiceWarning);
  EXPECT_EQ(browse.Error().EType, GetParam().Kind);
  EXPECT_EQ(browse.Error().ECode, GetParam().Code);
  EXPECT_EQ(browse.Error().EStr, GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BrowseErrors,
    ::testing::Values(
        ErrorCase{"BadFilter", 400,
                  R"({"errors":[{"errorId":12001,"domain":"API_BROWSE","category":"REQUEST","message":"The value of the filter is invalid."}]})",
                  xekServiceError, "12001", "EBAY Error : The value of the filter is invalid."},
        ErrorCase{"UnknownMarketplace", 409,
                  R"({"errors":[{"errorId":12002,"message":"The marketplace is not supported."}]})", xekServiceError,
                  "12002", "EBAY Error : The marketplace is not supported."},
        ErrorCase{"ServerErrorWithoutBody", 500, "", xekTransport, "500", "HTTP Error : HTTP Response Code"},
        ErrorCase{"WarningOnAPage", 200,
                  R"({"total":0,"warnings":[{"errorId":12003,"message":"The filter was ignored."}]})",
                  xekServiceWarning, "12003", "EBAY Warning : The filter was ignored."},
        ErrorCase{"NotJson", 200, "<html>maintenance</html>", xekXml, "2", "XML Parsing Error"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.Name); });

TEST_F(BrowseFixture, RefusedKeysReachTheErrorRecordWithoutSearching) {
  stub.RefuseKeys = true;
  EXPECT_FALSE(browse.Call());
  EXPECT_EQ(stub.SearchRequests, 0);
  EXPECT_EQ(browse.Error().ECode, "invalid_client");
  EXPECT_EQ(browse.Error().EStr, "EBAY Error : client authentication failed");
}

TEST_F(BrowseFixture, TheTokenAppearsInNoCaptureAndNoError) {
  stub.Status = 400;
  stub.Answer = R"({"errors":[{"errorId":12001,"message":"bad"}]})";
  browse.Call();
  EXPECT_EQ(browse.Error().EStr.find("TOKEN"), std::string::npos);
  EXPECT_EQ(browse.HTTTPRequest().find("TOKEN"), std::string::npos);
  EXPECT_EQ(browse.HTTTPResponse().find("TOKEN"), std::string::npos);
  EXPECT_EQ(browse.RequestType(), "search");
}

TEST(BrowseSession, NeedsTheKeysAndBothAddresses) {
  TeBayBrowse browse;
  browse.Session()->SetAppID("APP-ID");
  browse.Session()->SetCertID("CERT-ID");
  browse.Session()->SetIdentityUrl("http://127.0.0.1:9/identity/v1/oauth2/token");
  EXPECT_FALSE(browse.Call());
  EXPECT_EQ(browse.Error().EStr, "EBAY Session is NOT valid");
}

}  // namespace
