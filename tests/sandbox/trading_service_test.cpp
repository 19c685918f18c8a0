// GetCategories end to end with the kit's Trading component, and the Trading refusals: headers,
// credentials, other calls.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ebaykit/xeno_xml.h"
#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

// Small options with a fixed category update time, so the tests below can compare the update time
// as an exact string.
ServiceOptions WithUpdateTime() {
  ServiceOptions options = SmallOptions();
  options.CategoryUpdateTime = MakeUtc(2024, 3, 5, 17, 4, 9);
  return options;
}

struct TradingTest : SandboxTest {
  // Points the kit's Trading client at the running service and sets site id 77 on the
  // GetCategories request. Each test then runs this request or changes it first.
  TradingTest() : SandboxTest(WithUpdateTime()) {
    PointAt(trading, service);
    trading.GetCategories().Request()->CategorySiteID()->SetValue("77");
  }
  // The call must succeed, and its error text is printed if it does not. The returned response is
  // owned by the trading member.
  TeBayT_GetCategoriesResponse& Run() {
    EXPECT_TRUE(trading.Call()) << trading.Error().EStr;
    return *trading.GetCategories().Response();
  }

  TeBayTrading trading;
};

TEST_F(TradingTest, WithoutDetailLevelOnlyTheTreesSummary) {
  auto& response = Run();
  EXPECT_EQ(response.Ack()->Value(), "Success");
  EXPECT_EQ(response.CategoryCount()->Value(), 200);
  EXPECT_EQ(response.UpdateTime()->W3CStringValue(), "2024-03-05T17:04:09.000Z");
  EXPECT_EQ(response.CategoryVersion()->Value(), std::to_string(service.Data().Categories().Version()));
  // Without a DetailLevel no category array comes back. Count, update time and version still
  // describe the tree, and the version must match the service's own category data.
  EXPECT_TRUE(response.CategoryArray()->IsNull());
  EXPECT_FALSE(response.Timestamp()->IsNull());
  EXPECT_FALSE(response.Version()->IsNull());
  EXPECT_FALSE(response.Build()->IsNull());
}

TEST_F(TradingTest, EveryWholeTreeAnswerCarriesTheTimeOfItsOwnRequest) {
  trading.GetCategories().Request()->DetailLevel()->New()->set_ReturnAll();
  // Two identical calls check that each whole-tree answer gets its own timestamp rather than
  // reusing the first answer's.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    // "before" is cut down to whole seconds, so a timestamp with less than millisecond precision
    // still counts as within the call.
    const UtcMillis before = NowMillis() / kSecond * kSecond;
    auto& response = Run();
    const UtcMillis after = NowMillis();
    const std::optional<UtcMillis> stamp = ParseIsoUtc(response.Timestamp()->W3CStringValue());
    ASSERT_TRUE(stamp.has_value()) << response.Timestamp()->W3CStringValue();
    EXPECT_GE(*stamp, before);
    EXPECT_LE(*stamp, after);
    EXPECT_EQ(response.CategoryArray()->Category()->Count(), 200);
  }
}

TEST_F(TradingTest, ReturnAllGivesTheWholeTreeAsEbayLinksIt) {
  trading.GetCategories().Request()->DetailLevel()->New()->set_ReturnAll();
  auto& response = Run();
  const auto& categories = *response.CategoryArray()->Category();
  ASSERT_EQ(categories.Count(), 200);
  EXPECT_EQ(response.CategoryCount()->Value(), 200);
  EXPECT_EQ(response.UpdateTime()->W3CStringValue(), "2024-03-05T17:04:09.000Z");

  // The first pass records each category's level and the ids that some other category names as its
  // parent. A category naming itself is not counted, so top-level categories are not marked
  // non-leaf by their own entry.
  std::map<std::string, int> levelOf;
  std::set<std::string> parents;
  for (const TeBayT_CategoryType* c : categories) {
    levelOf[c->CategoryID()->Value()] = c->CategoryLevel()->Value();
    ASSERT_EQ(c->CategoryParentID()->Count(), 1);
    if (c->CategoryParentID()->Get(0)->Value() != c->CategoryID()->Value())
      parents.insert(c->CategoryParentID()->Get(0)->Value());
  }
  for (const TeBayT_CategoryType* c : categories) {
    const std::string id = c->CategoryID()->Value(), parent = c->CategoryParentID()->Get(0)->Value();
    SCOPED_TRACE(id);
    EXPECT_FALSE(c->CategoryName()->IsNull());
    // Level 1 must be its own parent. Any deeper category needs a parent present in the array one
    // level above it, which makes the array a complete linked tree.
    if (c->CategoryLevel()->Value() == 1) {
      EXPECT_EQ(parent, id) << "a top-level category is its own parent";
    } else {
      ASSERT_TRUE(levelOf.contains(parent));
      EXPECT_EQ(levelOf[parent] + 1, c->CategoryLevel()->Value());
    }
    ASSERT_FALSE(c->LeafCategory()->IsNull());
    // LeafCategory must be true exactly when no other category points to this one.
    EXPECT_EQ(c->LeafCategory()->Value(), !parents.contains(id));
  }
}

TEST_F(TradingTest, TokenTravelsInTheDocumentOrInTheIafHeader) {
  // With the document token cleared, the IAF token set through SetOAuth must be enough to
  // authenticate on its own.
  trading.Session()->SetToken("");
  trading.Session()->SetOAuth(DefaultCredentials().Token);
  EXPECT_EQ(Run().Ack()->Value(), "Success");
}

TEST_F(TradingTest, RefusesWrongCredentialsWithError931) {
  struct Case {
    const char* what;
    std::function<void(TeBaySession&)> spoil;
  };
  const Case cases[] = {
      {"another token", [](TeBaySession& s) { s.SetToken("AgAAAA**someone-else"); }},
      {"another IAF token", [](TeBaySession& s) { s.SetOAuth("v^1.1#someone-else"); }},
      {"another developer key", [](TeBaySession& s) { s.SetDevID("someone-elses-dev-id"); }},
      {"another application key", [](TeBaySession& s) { s.SetAppID("Someone-Else-PRD-1234"); }},
      {"another certificate", [](TeBaySession& s) { s.SetCertID("PRD-someone-else"); }},
  };
  // Each case builds a fresh client, so only one credential is wrong at a time. Every case must
  // give the same code and text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeBayTrading other;
    PointAt(other, service);
    c.spoil(*other.Session());
    other.GetCategories().Request()->CategorySiteID()->SetValue("77");
    EXPECT_FALSE(other.Call());
    EXPECT_EQ(other.Error().EType, xekServiceError);
    EXPECT_EQ(other.Error().ECode, "931");
    EXPECT_EQ(other.Error().EStr, "EBAY Error : Auth token is invalid.");
  }
}

TEST_F(TradingTest, OtherCallsAreUnsupported) {
  // Calling Request() selects this other call. The service refuses it with code 2, and the long
  // message names the call.
  trading.GeteBayOfficialTime().Request();
  EXPECT_FALSE(trading.Call());
  EXPECT_EQ(trading.Error().ECode, "2");
  EXPECT_EQ(trading.Error().EStr, "EBAY Error : Unsupported API call.");
  EXPECT_EQ(trading.GeteBayOfficialTime().Response()->Errors()->Get(0)->LongMessage()->Value(),
            "The API call \"GeteBayOfficialTime\" is invalid or not supported in this release.");
}

TEST_F(TradingTest, UnknownCategorySiteIsRefused) {
  // 999 is a site id the service does not know.
  trading.GetCategories().Request()->CategorySiteID()->SetValue("999");
  EXPECT_FALSE(trading.Call());
  EXPECT_EQ(trading.Error().ECode, "37");
}

// Posts raw requests, so headers and body can be spoiled one at a time while every other part
// stays valid.
TEST_F(TradingTest, HeaderErrorsAsEbayAnswersThem) {
  const SandboxCredentials keys = DefaultCredentials();
  const httplib::Headers good = {{"X-EBAY-API-COMPATIBILITY-LEVEL", "1279"}, {"X-EBAY-API-CALL-NAME", "GetCategories"},
                                 {"X-EBAY-API-SITEID", "77"},          {"X-EBAY-API-DEV-NAME", keys.DevID},
                                 {"X-EBAY-API-APP-NAME", keys.AppID},  {"X-EBAY-API-CERT-NAME", keys.CertID}};
  // `without` copies the good headers and erases every header of that name; `with` then adds a
  // single replacement value.
  auto without = [&](const std::string& name) {
    httplib::Headers headers = good;
    headers.erase(name);
    return headers;
  };
  auto with = [&](const std::string& name, const std::string& value) {
    httplib::Headers headers = without(name);
    headers.emplace(name, value);
    return headers;
  };
  const std::string document =
      R"(<?xml version="1.0" encoding="UTF-8"?><GetCategoriesRequest xmlns="urn:ebay:apis:eBLBaseComponents">)"
      "<RequesterCredentials><eBayAuthToken>" + keys.Token + "</eBayAuthToken></RequesterCredentials>"
      "<CategorySiteID>77</CategorySiteID></GetCategoriesRequest>";
  struct Case {
    const char* what;
    httplib::Headers headers;
    std::string body;
    const char* code;
  };
  // Every failure still comes back with status 200 and an XML document whose Ack is Failure and
  // which holds exactly one error.
  const Case cases[] = {
      {"all good", good, document, nullptr},
      {"no call name", without("X-EBAY-API-CALL-NAME"), document, "2"},
      {"no compatibility level", without("X-EBAY-API-COMPATIBILITY-LEVEL"), document, "2"},
      {"no site id", without("X-EBAY-API-SITEID"), document, "2"},
      {"a site name for an id", with("X-EBAY-API-SITEID", "US"), document, "10012"},
      {"a level that is no number", with("X-EBAY-API-COMPATIBILITY-LEVEL", "latest"), document, "10012"},
      {"no developer key", without("X-EBAY-API-DEV-NAME"), document, "931"},
      {"no token in the document", good, document.substr(0, document.find("<Requester")) +
                                               "<CategorySiteID>77</CategorySiteID></GetCategoriesRequest>", "931"},
      {"a broken document", good, document.substr(0, 120), "5"},
  };
  auto client = Raw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = client.Post(kTradingPath, c.headers, c.body, "text/xml");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    TeBayT_GetCategoriesResponse response;
    TXenoXml().XMLStreamToXWSDLObject(&response, reply->body, nullptr);
    // A null code marks the one case that must succeed.
    if (!c.code) {
      EXPECT_EQ(response.Ack()->Value(), "Success");
      continue;
    }
    EXPECT_EQ(response.Ack()->Value(), "Failure");
    ASSERT_EQ(response.Errors()->Count(), 1);
    EXPECT_EQ(response.Errors()->Get(0)->ErrorCode()->Value(), c.code);
    EXPECT_EQ(response.Errors()->Get(0)->SeverityCode()->W3CStringValue(), "Error");
  }
}

}  // namespace
}  // namespace sandbox::testing
