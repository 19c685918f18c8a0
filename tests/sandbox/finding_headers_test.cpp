// The Finding service headers: a missing or wrong one is answered as eBay's framework answers it,
// with ack Failure and the error in errorMessage.
#include <gtest/gtest.h>

#include "ebaykit/xeno_xml.h"
#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

using FindingHeadersTest = SandboxTest;

// Each case spoils one header: the operation, the application ID, the version or the marketplace.
// The framework error still comes with HTTP 200, and the message is compared by prefix, because an
// empty value leaves the text ending at the colon.
TEST_F(FindingHeadersTest, MissingOrWrongHeadersGiveTheFrameworkErrors) {
  struct Case {
    const char* what;
    httplib::Headers headers;
    const char* errorId;
    const char* message;
  };
  const Case cases[] = {
      {"no operation", {{"X-EBAY-SOA-SECURITY-APPNAME", DefaultCredentials().AppID}}, "2000",
       "Service operation  is unknown"},
      {"an operation not served", FindingHeaders("findItemsByKeywords"), "2000",
       "Service operation findItemsByKeywords is unknown"},
      {"a foreign application id", FindingHeaders("findItemsAdvanced", "Someone-Else-PRD-123"), "11002",
       "Authentication failed : Invalid Application: Someone-Else-PRD-123"},
      {"no application id", FindingHeaders("findItemsAdvanced", ""), "11002", "Authentication failed :"},
      {"a version from the future", FindingHeaders("findItemsAdvanced", DefaultCredentials().AppID, "1.14.0"),
       "2001", "Unsupported service version: 1.14.0"},
      {"no version", FindingHeaders("findItemsAdvanced", DefaultCredentials().AppID, ""), "2001",
       "Unsupported service version:"},
      {"an unknown marketplace", FindingHeaders("findItemsAdvanced", DefaultCredentials().AppID, "1.13.0", "EBAY-XX"),
       "2002", "Invalid global ID: EBAY-XX"},
      {"no marketplace", FindingHeaders("findItemsAdvanced", DefaultCredentials().AppID, "1.13.0", ""), "2002",
       "Invalid global ID:"},
  };
  // One client sends all cases, so a refused request must not spoil the connection for the next
  // one.
  auto client = Raw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = client.Post(kFindingPath, c.headers, kSmallSearch, "text/xml");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    TeBayF_FindItemsAdvancedResponse response;
    // The parse result is not checked. The failure answer must still fill the response object so
    // that its ack and errorMessage can be read.
    TXenoXml().XMLStreamToXWSDLObject(&response, reply->body, nullptr);
    EXPECT_EQ(response.ack()->Value(), "Failure");
    // Exactly one error is expected, and its errorId is compared as the text of the number.
    ASSERT_EQ(response.errorMessage()->error()->Count(), 1);
    const TeBayF_ErrorData& error = *response.errorMessage()->error()->Get(0);
    EXPECT_EQ(error.errorId()->W3CStringValue(), c.errorId);
    EXPECT_TRUE(error.message()->Value().starts_with(c.message)) << error.message()->Value();
    EXPECT_EQ(error.severity()->Value(), "Error");
    // A refused request carries no items at all.
    EXPECT_TRUE(response.searchResult()->item()->IsNull());
  }
}

TEST_F(FindingHeadersTest, UnreadableDocumentIsRefused) {
  // A document cut after an opening keywords tag is not answered with an HTTP error but with ack
  // Failure and errorId 5006.
  auto reply = Raw().Post(kFindingPath, FindingHeaders(), "<findItemsAdvancedRequest><keywords>", "text/xml");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->body.find("<ack>Failure</ack>"), std::string::npos);
  EXPECT_NE(reply->body.find("<errorId>5006</errorId>"), std::string::npos);
}

TEST_F(FindingHeadersTest, CorrectHeadersAreServed) {
  // Correct headers with kSmallSearch give ack Success and three results.
  auto reply = Raw().Post(kFindingPath, FindingHeaders(), kSmallSearch, "text/xml");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->body.find("<ack>Success</ack>"), std::string::npos);
  EXPECT_NE(reply->body.find("<searchResult count=\"3\">"), std::string::npos);
}

}  // namespace
}  // namespace sandbox::testing
