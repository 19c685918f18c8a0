// Sandbox answers against genuine eBay documents of the same calls: every element the program
// reads that eBay sends must be in the sandbox's answer at the same place and in the same form.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "ebaykit/xeno_dump.h"
#include "ebaykit/xeno_xml.h"
#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

// Matches an array index such as [3], so every item of a list folds into one path.
const std::regex kArrayIndex(R"(\[\d+\])");
// eBay's time form with milliseconds and a trailing Z, e.g. 2024-06-01T12:00:00.000Z.
const std::regex kEbayDateTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");

// Element paths of a read document without array indexes ("searchResult.item.itemId",
// "searchResult@count"), each with the first value found there.
std::map<std::string, std::string> PathsOf(const TXWSDLClass& root) {
  // Only the first value per path is kept because emplace leaves an existing key alone. For
  // example, searchResult.item[0].itemId and searchResult.item[1].itemId both fold to
  // searchResult.item.itemId and keep the first item's number.
  std::map<std::string, std::string> paths;
  for (const std::string& line : XenoDumpLines(root)) {
    // The text before the first '=' is the path and the rest is the value.
    const size_t equals = line.find('=');
    paths.emplace(std::regex_replace(line.substr(0, equals), kArrayIndex, ""), line.substr(equals + 1));
  }
  return paths;
}

template <class TResponse>
std::map<std::string, std::string> Read(const std::string& document) {
  TResponse response;
  TXenoXml().XMLStreamToXWSDLObject(&response, document, nullptr);
  return PathsOf(response);
}

std::string Fixture(const std::string& name) {
  // Reads a stored eBay document from the fixtures folder. A missing file is not reported here.
  std::ifstream file(std::string(VIRELO_TEST_FIXTURES) + "/ebay/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Of `read`, the paths the genuine document has must be in the sandbox's; returns how many were
// compared, so that a test can tell a real comparison from an empty one.
int ExpectSamePlaces(const std::vector<std::string>& read, const std::map<std::string, std::string>& genuine,
                     const std::map<std::string, std::string>& sandbox) {
  int compared = 0;
  for (const std::string& path : read) {
    // Paths the genuine sample lacks are skipped, so elements eBay did not send in that sample are
    // not demanded of the sandbox.
    if (!genuine.contains(path)) continue;
    // Only paths present in the genuine document are counted, and the tests' minimum counts rest
    // on that number.
    ++compared;
    EXPECT_TRUE(sandbox.contains(path)) << path;
  }
  return compared;
}

// Both documents must have every given path, and both values must be in eBay's millisecond UTC
// form. A missing path stops the test before its value is read.
void ExpectDateTimes(const std::vector<std::string>& paths, const std::map<std::string, std::string>& genuine,
                     const std::map<std::string, std::string>& sandbox) {
  for (const std::string& path : paths) {
    ASSERT_TRUE(genuine.contains(path) && sandbox.contains(path)) << path;
    EXPECT_TRUE(std::regex_match(genuine.at(path), kEbayDateTime)) << path << " " << genuine.at(path);
    EXPECT_TRUE(std::regex_match(sandbox.at(path), kEbayDateTime)) << path << " " << sandbox.at(path);
  }
}

// What the result ingestion, the paging and the error handling read of a findItemsAdvanced answer.
const std::vector<std::string> kFindingRead = {
    "ack", "timestamp", "version", "errorMessage.error.errorId", "errorMessage.error.message",
    "errorMessage.error.domain", "errorMessage.error.severity", "errorMessage.error.category",
    "errorMessage.error.subdomain", "paginationOutput.pageNumber", "paginationOutput.totalPages",
    "paginationOutput.totalEntries", "paginationOutput.entriesPerPage", "searchResult@count", "itemSearchURL",
    "searchResult.item.itemId", "searchResult.item.title", "searchResult.item.subtitle",
    "searchResult.item.sellingStatus.bidCount", "searchResult.item.sellingStatus.convertedCurrentPrice",
    "searchResult.item.sellingStatus.convertedCurrentPrice@currencyId", "searchResult.item.sellingStatus.currentPrice",
    "searchResult.item.sellingStatus.currentPrice@currencyId", "searchResult.item.listingInfo.listingType",
    "searchResult.item.listingInfo.convertedBuyItNowPrice",
    "searchResult.item.listingInfo.convertedBuyItNowPrice@currencyId", "searchResult.item.listingInfo.buyItNowPrice",
    "searchResult.item.listingInfo.buyItNowPrice@currencyId", "searchResult.item.listingInfo.startTime",
    "searchResult.item.listingInfo.endTime", "searchResult.item.listingInfo.bestOfferEnabled",
    "searchResult.item.sellerInfo.feedbackScore", "searchResult.item.sellerInfo.positiveFeedbackPercent",
    "searchResult.item.sellerInfo.topRatedSeller", "searchResult.item.sellerInfo.sellerUserName",
    "searchResult.item.storeInfo.storeName", "searchResult.item.storeInfo.storeURL", "searchResult.item.postalCode",
    "searchResult.item.country", "searchResult.item.location", "searchResult.item.paymentMethod",
    "searchResult.item.galleryURL", "searchResult.item.eBayPlusEnabled",
    "searchResult.item.shippingInfo.shippingServiceCost", "searchResult.item.shippingInfo.shippingServiceCost@currencyId",
    "searchResult.item.condition.conditionDisplayName", "searchResult.item.primaryCategory.categoryId",
    "searchResult.item.secondaryCategory.categoryId",
};

// What the category refresh and the error handling read of a Trading answer.
const std::vector<std::string> kTradingRead = {
    "Ack", "Timestamp", "Version", "Build", "Errors.ErrorCode", "Errors.ShortMessage", "Errors.LongMessage",
    "Errors.SeverityCode", "Errors.ErrorClassification", "CategoryCount", "UpdateTime", "CategoryVersion",
    "CategoryArray.Category.CategoryID", "CategoryArray.Category.CategoryLevel", "CategoryArray.Category.CategoryName",
    "CategoryArray.Category.CategoryParentID", "CategoryArray.Category.LeafCategory",
};

// Posts straight to the service and returns the raw body. A failed request records a failure and
// yields an empty body, which the parsing then reads as a document without paths.
struct RealismTest : SandboxTest {
  std::string Search(const std::string& body, httplib::Headers headers = FindingHeaders()) {
    // Asks for an uncompressed answer so the body can be searched and parsed as text.
    headers.emplace("Accept-Encoding", "identity");
    const auto reply = Raw().Post(kFindingPath, headers, body, "text/xml");
    EXPECT_TRUE(reply);
    return reply ? reply->body : std::string();
  }
  // Builds a GetCategories call by hand with the Trading headers and the default keys. The token
  // is a parameter so a wrong one can be sent, and returnAll adds the DetailLevel element.
  std::string Categories(const std::string& token, bool returnAll) {
    const SandboxCredentials keys = DefaultCredentials();
    // The site ID 77 here matches the CategorySiteID in the body.
    const httplib::Headers headers = {
        {"X-EBAY-API-COMPATIBILITY-LEVEL", "1279"}, {"X-EBAY-API-CALL-NAME", "GetCategories"},
        {"X-EBAY-API-SITEID", "77"}, {"X-EBAY-API-DEV-NAME", keys.DevID}, {"X-EBAY-API-APP-NAME", keys.AppID},
        {"X-EBAY-API-CERT-NAME", keys.CertID}, {"Accept-Encoding", "identity"}};
    const std::string body =
        R"(<?xml version="1.0" encoding="UTF-8"?><GetCategoriesRequest xmlns="urn:ebay:apis:eBLBaseComponents">)"
        "<RequesterCredentials><eBayAuthToken>" + token + "</eBayAuthToken></RequesterCredentials>" +
        (returnAll ? "<DetailLevel>ReturnAll</DetailLevel>" : "") + "<CategorySiteID>77</CategorySiteID></GetCategoriesRequest>";
    // The reply is handled the same way as in Search: a failed request is recorded and gives an
    // empty body.
    const auto reply = Raw().Post(kTradingPath, headers, body, "text/xml");
    EXPECT_TRUE(reply);
    return reply ? reply->body : std::string();
  }
};

// The request as the program sends it: page 1 with 100 entries, both output selectors, and no
// description search.
const char* kProgramSearch =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><findItemsAdvancedRequest )"
    R"(xmlns="http://www.ebay.com/marketplace/search/v1/services"><paginationInput><pageNumber>1</pageNumber>)"
    R"(<entriesPerPage>100</entriesPerPage></paginationInput><outputSelector>SellerInfo</outputSelector>)"
    R"(<outputSelector>StoreInfo</outputSelector><descriptionSearch>false</descriptionSearch></findItemsAdvancedRequest>)";

TEST_F(RealismTest, SearchPageHasEbaysElementsInEbaysPlaces) {
  const std::string answer = Search(kProgramSearch);
  const auto genuine = Read<TeBayF_FindItemsAdvancedResponse>(
      Fixture("finding-findItemsAdvanced-response-v1.11.0-100items-tolkien.xml"));
  const auto sandbox = Read<TeBayF_FindItemsAdvancedResponse>(answer);
  // At least 25 read paths must be shared with the genuine page, so the comparison cannot pass
  // while comparing almost nothing.
  EXPECT_GE(ExpectSamePlaces(kFindingRead, genuine, sandbox), 25);
  // Both the genuine times and the sandbox's must match eBay's form, so the pattern itself is
  // proven against eBay.
  ExpectDateTimes({"timestamp", "searchResult.item.listingInfo.startTime", "searchResult.item.listingInfo.endTime"},
                  genuine, sandbox);
  // Sent by eBay only when asked for, and asked for by the program: seller and store, and eBay
  // Plus, which the genuine page predates. The kit reads an element only at its declared place.
  for (const std::string& path : kFindingRead) {
    if (path.starts_with("searchResult.")) {
      EXPECT_TRUE(sandbox.contains(path)) << path;
    }
  }
  // Attributes travel as attributes, and the namespace is declared once, on the root.
  EXPECT_NE(answer.find("<searchResult count=\"100\">"), std::string::npos);
  EXPECT_NE(answer.find("<currentPrice currencyId=\"EUR\">"), std::string::npos);
  // A currency sent as a child element instead of an attribute would be found here.
  EXPECT_EQ(answer.find("<currencyId>"), std::string::npos);
  EXPECT_NE(answer.find("<findItemsAdvancedResponse xmlns=\"http://www.ebay.com/marketplace/search/v1/services\">"),
            std::string::npos);
  // No second xmlns may follow the root's.
  EXPECT_EQ(answer.find("xmlns", answer.find("xmlns") + 1), std::string::npos);
}

TEST_F(RealismTest, RefusedSearchLooksLikeEbaysRefusal) {
  auto headers = FindingHeaders();
  // The fault header asks the service to refuse the search instead of answering it.
  headers.emplace(kFaultHeader, "failure=2");
  // A failure document read with the findItemsAdvanced response type, since only the paths the
  // program reads matter.
  const auto genuine = Read<TeBayF_FindItemsAdvancedResponse>(Fixture("finding-findItemsByKeywords-failure-keywords-required.xml"));
  const auto sandbox = Read<TeBayF_FindItemsAdvancedResponse>(Search(kProgramSearch, headers));
  // A refusal carries fewer of the read paths, so only nine are demanded.
  EXPECT_GE(ExpectSamePlaces(kFindingRead, genuine, sandbox), 9);
  // The sandbox must mark the answer as a failure, as the program's error handling reads it from
  // ack.
  EXPECT_EQ(sandbox.at("ack"), "Failure");
  ExpectDateTimes({"timestamp"}, genuine, sandbox);
}

TEST_F(RealismTest, CategoryTreeHasEbaysElementsInEbaysPlaces) {
  const auto genuine = Read<TeBayT_GetCategoriesResponse>(
      Fixture("trading-GetCategories-response-ReturnAll-LevelLimit2-12categories-no-default-ns.xml"));
  // The default token with ReturnAll is compared with a stored ReturnAll answer.
  const auto sandbox = Read<TeBayT_GetCategoriesResponse>(Categories(DefaultCredentials().Token, true));
  EXPECT_GE(ExpectSamePlaces(kTradingRead, genuine, sandbox), 12);
  ExpectDateTimes({"Timestamp", "UpdateTime"}, genuine, sandbox);
}

TEST_F(RealismTest, RefusedTokenLooksLikeEbaysRefusal) {
  const auto genuine =
      Read<TeBayT_GetCategoriesResponse>(Fixture("trading-GeteBayOfficialTime-failure-auth-token-invalid-931.xml"));
  // A wrong token without a detail level is compared with a stored answer refusing an invalid
  // token.
  const auto sandbox = Read<TeBayT_GetCategoriesResponse>(Categories("not-the-token", false));
  EXPECT_GE(ExpectSamePlaces(kTradingRead, genuine, sandbox), 9);
  // The error code and both messages must equal eBay's word for word, since the program matches on
  // them.
  EXPECT_EQ(sandbox.at("Errors.ErrorCode"), genuine.at("Errors.ErrorCode"));
  EXPECT_EQ(sandbox.at("Errors.ShortMessage"), genuine.at("Errors.ShortMessage"));
  EXPECT_EQ(sandbox.at("Errors.LongMessage"), genuine.at("Errors.LongMessage"));
}

}  // namespace
}  // namespace sandbox::testing
