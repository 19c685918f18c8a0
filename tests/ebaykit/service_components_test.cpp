/*
 * Tests the Finding and Trading service components against a loopback HTTP stub or a spy
 * transport. RecordingServer answers every POST on the finding, trading and picture-upload paths
 * with a preset body. Under a lock it keeps the last body, headers and uploaded picture, so tests
 * can inspect them after the call returns. Configure points a session's URLs at that server before
 * any call is made. The tests check the exact request document and header order, how the
 * acknowledgement in an answer becomes success, warning or error, and that incomplete sessions
 * send nothing. They also cover picture uploads, notification envelopes and the version texts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "ebaykit/ebay_finding.h"
#include "ebaykit/ebay_trading.h"
#include "ebaykit/xeno_completion_queue.h"
#include "http_stub.h"

namespace {

using namespace std::chrono_literals;

// A loopback server that records what it receives and answers with a chosen body.
class RecordingServer {
 public:
  // Routes all three service paths to one handler and starts the stub. Any component set up by
  // Configure therefore lands here. The handler runs on the stub's thread, which is why every
  // field it writes is guarded by FLock.
  RecordingServer() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(FLock);
      ++Requests;
      LastBody = req.body;
      // LastPicture stays empty when the request has no multipart part named "p", so a plain XML
      // call never leaves a stale picture behind.
      LastPicture = req.has_file("p") ? req.get_file_value("p").content : "";
      // The header map is rebuilt per request, so Header reports only what the latest call sent,
      // not a mix of earlier calls.
      LastHeaders.clear();
      for (const auto& [name, value] : req.headers) LastHeaders.emplace(name, value);
      // Answer is read when the request arrives, so a test may change it between calls on the same
      // server, as the picture test does.
      res.set_content(Answer, "text/xml");
    };
    FStub.Post("/services/search/FindingService/v1", handler);
    FStub.Post("/ws/api.dll", handler);
    FStub.Post("/ws/eBayISAPI.dll", handler);
    FStub.Start();
  }
  std::string Base() const { return FStub.Base(); }
  std::string Header(const std::string& name) {
    std::lock_guard lock(FLock);
    auto it = LastHeaders.find(name);
    return it == LastHeaders.end() ? "<none>" : it->second;
  }

  std::string Answer;
  int Requests = 0;
  std::string LastBody;
  std::string LastPicture;  // the "p" part of a multipart upload
  // The ci comparator makes Header lookups case-insensitive, so the test's spelling need not match
  // the transport's spelling.
  std::multimap<std::string, std::string, httplib::detail::ci> LastHeaders;

 private:
  std::mutex FLock;
  THttpStub FStub;
};

// Fills every credential and URL the session needs, using paths that match the routes
// RecordingServer registers. ServiceSessions then blanks one URL to show that a partial session is
// refused before sending.
void Configure(TeBaySession& s, const std::string& base) {
  s.SetAppID("APP-ID");
  s.SetDevID("DEV-ID");
  s.SetCertID("CERT-ID");
  s.SetToken("USER-TOKEN");
  s.SetGlobalID("EBAY-DE");
  s.SetSiteID(77);
  s.SetFindingUrl(base + "/services/search/FindingService/v1");
  s.SetTradingUrl(base + "/ws/api.dll");
  s.SetEPSURL(base + "/ws/eBayISAPI.dll?EpsBasicApp");
}

struct FindingFixture : ::testing::Test {
  RecordingServer server;
  TeBayFinding finding;
  // Members are initialised in declaration order, so the server is already listening when SetUp
  // asks it for its base address.
  void SetUp() override { Configure(*finding.Session(), server.Base()); }
};

TEST_F(FindingFixture, SendsTheFindingHeadersAndDocument) {
  server.Answer = "<findItemsAdvancedResponse><ack>Success</ack></findItemsAdvancedResponse>";
  // Calling Request() selects findItemsAdvanced as the component's current operation and returns
  // that operation's request object to fill.
  auto* req = finding.findItemsAdvanced().Request();
  req->keywords()->SetValue("Hobbit");
  req->paginationInput()->entriesPerPage()->SetValue(100);
  req->paginationInput()->pageNumber()->SetValue(1);
  ASSERT_TRUE(finding.Call()) << finding.Error().EStr;
  EXPECT_EQ(finding.RequestType(), "findItemsAdvanced");
  EXPECT_EQ(server.Header("X-EBAY-SOA-OPERATION-NAME"), "findItemsAdvanced");
  EXPECT_EQ(server.Header("X-EBAY-SOA-SECURITY-APPNAME"), "APP-ID");
  EXPECT_EQ(server.Header("X-EBAY-SOA-SERVICE-VERSION"), "1.13.0");
  EXPECT_EQ(server.Header("X-EBAY-SOA-GLOBAL-ID"), "EBAY-DE");
  EXPECT_EQ(server.Header("Accept-Encoding"), "gzip");
  EXPECT_EQ(server.Header("Content-Type"), "text/xml");
  // The pagination element comes before keywords, and pageNumber before entriesPerPage, although
  // the test sets them in another order. Element order therefore follows the request type, not the
  // order of the setters.
  EXPECT_EQ(server.LastBody,
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<findItemsAdvancedRequest xmlns="http://www.ebay.com/marketplace/search/v1/services">)"
            "<paginationInput><pageNumber>1</pageNumber><entriesPerPage>100</entriesPerPage></paginationInput>"
            "<keywords>Hobbit</keywords></findItemsAdvancedRequest>");
  // HTTTPRequest keeps the exact text that was sent, so it can be compared byte for byte with what
  // the server received.
  EXPECT_EQ(finding.HTTTPRequest(), server.LastBody);
}

// The header lines in the order the component gives them to the transport.
class HeaderSpy : public TeBayHTTPLayer {
 public:
  // The list is static because the registry, not the test, creates the spy instance. Each Call
  // clears it, so it holds only the latest call's lines.
  static inline std::vector<std::string> Lines;
  // Records the header lines the component prepared, then fails with an HTTP 500 error so no
  // network is touched. When compression is on, the gzip line is put first, as the expected lists
  // show.
  bool Call(const std::string&, const std::string&, bool compression, uint16_t, uint16_t, TXenoError& err,
            TXenoAbortFlag*) override {
    Lines.clear();
    if (compression) Lines.push_back("Accept-Encoding: gzip");
    Lines.insert(Lines.end(), RequestHeaderList().begin(), RequestHeaderList().end());
    err.Set(xeHttp, "HTTP Response Code", "500");
    return false;
  }
  void Abort() override {}
};

TEST(ServiceHeaders, FindingLinesInOrderWithAndWithoutCompression) {
  // Registering a factory under a name and selecting that name with SetLayerClassName swaps the
  // transport for this component only. The next test registers the same name again.
  RegisterHTTPLayerClass("THeaderSpy", [] { return std::make_unique<HeaderSpy>(); });
  TeBayFinding finding;
  Configure(*finding.Session(), "http://127.0.0.1:1");
  finding.HTTP()->SetLayerClassName("THeaderSpy");
  finding.findItemsAdvanced().Request();
  EXPECT_FALSE(finding.Call());
  EXPECT_EQ(HeaderSpy::Lines,
            (std::vector<std::string>{"Accept-Encoding: gzip", "X-EBAY-SOA-OPERATION-NAME: findItemsAdvanced",
                                      "X-EBAY-SOA-SECURITY-APPNAME: APP-ID", "X-EBAY-SOA-SERVICE-VERSION: 1.13.0",
                                      "X-EBAY-SOA-GLOBAL-ID: EBAY-DE", "Content-Type: text/xml"}));
  // With compression off, the gzip line disappears and the operation-name header becomes the first
  // line.
  finding.HTTP()->SetCompression(false);
  EXPECT_FALSE(finding.Call());
  EXPECT_EQ(HeaderSpy::Lines.front(), "X-EBAY-SOA-OPERATION-NAME: findItemsAdvanced");
}

TEST(ServiceHeaders, TradingLinesInOrderWithTokenAndWithOAuth) {
  RegisterHTTPLayerClass("THeaderSpy", [] { return std::make_unique<HeaderSpy>(); });
  TeBayTrading trading;
  Configure(*trading.Session(), "http://127.0.0.1:1");
  trading.HTTP()->SetLayerClassName("THeaderSpy");
  trading.GetCategories().Request()->CategorySiteID()->SetValue("77");
  // The trading header block expected after the gzip line when the session authenticates with the
  // token. The certificate line joins the developer, application and certificate IDs with
  // semicolons, in that order.
  const std::vector<std::string> tradingLines = {
      "X-EBAY-API-COMPATIBILITY-LEVEL: 1279",
      "X-EBAY-API-CALL-NAME: GetCategories",
      "X-EBAY-API-SITEID: 77",
      "XML-ENGINE-VENDOR: Virelo eBay kit",
      "X-EBAY-API-SESSION-CERTIFICATE: DEV-ID;APP-ID;CERT-ID",
      "X-EBAY-API-DEV-NAME: DEV-ID",
      "X-EBAY-API-APP-NAME: APP-ID",
      "X-EBAY-API-CERT-NAME: CERT-ID",
      "Content-Type: text/xml"};
  EXPECT_FALSE(trading.Call());
  std::vector<std::string> expected = {"Accept-Encoding: gzip"};
  expected.insert(expected.end(), tradingLines.begin(), tradingLines.end());
  EXPECT_EQ(HeaderSpy::Lines, expected);
  // In token mode the user token travels inside the body as RequesterCredentials, not in a header.
  EXPECT_NE(trading.HTTTPRequest().find("<RequesterCredentials><eBayAuthToken>USER-TOKEN</eBayAuthToken>"),
            std::string::npos);

  // Once an OAuth token is set, an IAF-TOKEN header appears right after the gzip line, and the
  // credentials block is no longer written into the body.
  trading.Session()->SetOAuth("OAUTH-TOKEN");
  EXPECT_FALSE(trading.Call());
  EXPECT_EQ(HeaderSpy::Lines.at(1), "X-EBAY-API-IAF-TOKEN: OAUTH-TOKEN");
  EXPECT_EQ(trading.HTTTPRequest().find("RequesterCredentials"), std::string::npos);
}

// While an operation stays selected, its accessor returns the same request object. Selecting
// another operation swaps both the request and the response classes. Returning to the first
// operation gives a fresh request whose keywords are null again.
TEST_F(FindingFixture, RequestIsKeptPerCallAndReplacedByAnotherCall) {
  auto* advanced = finding.findItemsAdvanced().Request();
  advanced->keywords()->SetValue("Ring");
  EXPECT_EQ(finding.findItemsAdvanced().Request(), advanced);
  EXPECT_EQ(finding.findItemsAdvanced().Request()->keywords()->Value(), "Ring");
  auto* byKeywords = finding.findItemsByKeywords().Request();
  EXPECT_STREQ(byKeywords->ClassName(), "TeBayF_FindItemsByKeywordsRequest");
  EXPECT_STREQ(finding.Response()->ClassName(), "TeBayF_FindItemsByKeywordsResponse");
  EXPECT_TRUE(finding.findItemsAdvanced().Request()->keywords()->IsNull());
  // The static name helpers strip the class prefix and only the trailing "Request". Finding also
  // lowers the first letter: getVersion versus AddDisputeResponse.
  EXPECT_EQ(TCustomeBayFinding::OperationName("TeBayF_GetVersionRequest"), "getVersion");
  EXPECT_EQ(TCustomeBayTrading::CallName("TeBayT_AddDisputeResponseRequest"), "AddDisputeResponse");
}

// One row of the classification table: which component runs, the raw answer body, and the expected
// outcome and Error fields. Here kind is compared with EType and code with ECode.
struct Classification {
  const char* name;
  bool trading;
  const char* answer;
  bool success;
  int16_t kind;
  const char* code;
  const char* text;
};

class Classifies : public ::testing::TestWithParam<Classification> {};

TEST_P(Classifies, TheAnswerByItsAcknowledgement) {
  const Classification& c = GetParam();
  RecordingServer server;
  server.Answer = c.answer;
  std::unique_ptr<TeBay> component;
  if (c.trading) {
    auto trading = std::make_unique<TeBayTrading>();
    trading->GetCategories().Request();
    component = std::move(trading);
  } else {
    auto finding = std::make_unique<TeBayFinding>();
    finding->findItemsAdvanced().Request();
    component = std::move(finding);
  }
  Configure(*component->Session(), server.Base());
  int successes = 0, errors = 0;
  component->SetOnSuccess([&](TeBay&) { ++successes; });
  component->SetOnError([&](TeBay&) { ++errors; });
  // Start only begins the call. The handlers run from XenoWaitForCompletions, so the loop pumps in
  // 20 ms steps, at most 500 times (about 10 s), until one handler has fired.
  ASSERT_TRUE(component->Start());
  for (int i = 0; i < 500 && successes + errors == 0; ++i) XenoWaitForCompletions(20ms);
  EXPECT_EQ(successes, c.success ? 1 : 0);
  EXPECT_EQ(errors, c.success ? 0 : 1);
  EXPECT_EQ(component->Error().EType, c.kind);
  EXPECT_EQ(component->Error().ECode, c.code);
  EXPECT_EQ(component->Error().EStr, c.text);
}

// The rows show several rules. A Warning counts as success yet still fills Error. A Failure
// without details is an error with empty text. A missing acknowledgement reports the call as
// unsupported by name. An unclosed document gives the XML parsing error with EType 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Classifies,
    ::testing::Values(
        Classification{"FindingSuccess", false, "<r><ack>Success</ack></r>", true, 0, "0", ""},
        Classification{"FindingWarning", false,
                       "<r><ack>Warning</ack><errorMessage><error><errorId>10</errorId><message>Hinweis</message>"
                       "</error></errorMessage></r>",
                       true, 1, "10", "EBAY Warning : Hinweis"},
        Classification{"FindingFailure", false,
                       "<r><ack>Failure</ack><errorMessage><error><errorId>18</errorId>"
                       "<message>Invalid postal code.</message></error></errorMessage></r>",
                       false, 2, "18", "EBAY Error : Invalid postal code."},
        Classification{"FindingFailureWithoutDetails", false, "<r><ack>Failure</ack></r>", false, 0, "0", ""},
        Classification{"FindingNoAck", false, "<r><version>1.13.0</version></r>", false, 2, "2",
                       "Call not supported by server : findItemsAdvanced"},
        Classification{"FindingMalformed", false, "<r><ack>Success</ack>", false, 4, "2", "XML Parsing Error"},
        Classification{"TradingFailure", true,
                       "<GetCategoriesResponse><Ack>Failure</Ack><Errors><ShortMessage>Zu viele</ShortMessage>"
                       "<ErrorCode>21917</ErrorCode></Errors></GetCategoriesResponse>",
                       false, 2, "21917", "EBAY Error : Zu viele"},
        Classification{"TradingNoAck", true, "<GetCategoriesResponse/>", false, 2, "2",
                       "Call not supported by server : GetCategories"}),
    [](const auto& info) { return info.param.name; });

// When the answer does not parse, the component clears both the response object and the stored
// response text instead of keeping partial data.
TEST_F(FindingFixture, MalformedAnswerLeavesTheResponseCleared) {
  server.Answer = "<r><ack>Success</ack><version>1</version>";
  finding.findItemsAdvanced().Request();
  EXPECT_FALSE(finding.Call());
  EXPECT_TRUE(finding.Response()->IsNull());
  EXPECT_EQ(finding.HTTTPResponse(), "");
}

// Both components validate the session before sending. Blanking only the finding URL, or only the
// EPS URL, is enough to stop the call, and the server counts no request.
TEST(ServiceSessions, IncompleteSessionsSendNothing) {
  RecordingServer server;
  TeBayFinding finding;
  Configure(*finding.Session(), server.Base());
  finding.Session()->SetFindingUrl("");
  finding.findItemsAdvanced().Request();
  EXPECT_FALSE(finding.Call());
  EXPECT_EQ(finding.Error().EStr, "EBAY Session is NOT valid");

  TeBayTrading trading;
  Configure(*trading.Session(), server.Base());
  trading.Session()->SetEPSURL("");
  trading.GetCategories().Request();
  EXPECT_FALSE(trading.Call());
  EXPECT_EQ(trading.Error().EStr, "EBAY Session is NOT valid");
  EXPECT_EQ(server.Requests, 0);
}

TEST(PictureUpload, MissingFileAndAnswers) {
  RecordingServer server;
  TeBayTrading trading;
  Configure(*trading.Session(), server.Base());
  // A missing picture file is reported before any HTTP traffic, with the path appended to the
  // message.
  trading.EPS().Request()->Picture()->FileName()->SetValue("/nonexistent/bild.jpg");
  EXPECT_FALSE(trading.Call());
  EXPECT_EQ(trading.Error().EStr, "File not found : /nonexistent/bild.jpg");
  EXPECT_EQ(server.Requests, 0);

  // The process id in the file name keeps parallel test processes from sharing the temporary
  // picture.
  const auto picture = std::filesystem::temp_directory_path() / ("virelo-eps-" + std::to_string(::getpid()) + ".jpg");
  // The explicit length of 15 makes the string constructor take every byte of the literal,
  // including the non-ASCII ones.
  std::ofstream(picture, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0 jpeg bytes", 15);
  trading.EPS().Request()->Picture()->FileName()->SetValue(picture.string());
  // On success, the upload answer is script text, and the component takes the picture URL from it
  // into the response.
  server.Answer = "<script>pObj.error = \"\"; pObj.url = \"https://i.example.invalid/1.jpg\";</script>";
  EXPECT_TRUE(trading.Call()) << trading.Error().EStr;
  EXPECT_EQ(trading.EPS().Response()->Picture()->URL()->Value(), "https://i.example.invalid/1.jpg");
  EXPECT_EQ(server.LastPicture, std::string("\xFF\xD8\xFF\xE0 jpeg bytes", 15));
  // Calling rfind with position 0 is a prefix test: the upload goes as multipart form data with a
  // generated boundary.
  EXPECT_EQ(server.Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);

  // A non-empty error field in the answer turns the call into a failure, and the component
  // prefixes that text with both EPS labels.
  server.Answer = "pObj.error = \"Bild zu groß\"; pObj.url = \"\";";
  EXPECT_FALSE(trading.Call());
  EXPECT_EQ(trading.Error().EStr, "EPS Error : EPS Response Error: Bild zu groß");
  std::filesystem::remove(picture);
}

TEST(Notifications, GetItemResponseReplacesRequestAndResponse) {
  TeBayTrading trading;
  trading.GetCategories().Request();
  const std::string envelope =
      R"(<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/">)"
      R"(<soapenv:Body><GetItemResponse xmlns="urn:ebay:apis:eBLBaseComponents"><Ack>Success</Ack>)"
      R"(<Item><ItemID>110012345678</ItemID><Title>Der Hobbit</Title></Item></GetItemResponse></soapenv:Body>)"
      R"(</soapenv:Envelope>)";
  // Returns the call name taken from the envelope body's response element. It then replaces the
  // current request and response with that call's classes and fills the response from the
  // envelope.
  EXPECT_EQ(trading.InitFromEbayNotificationXML(envelope), "GetItem");
  EXPECT_STREQ(trading.Request()->ClassName(), "TeBayT_GetItemRequest");
  auto* response = static_cast<TeBayT_GetItemResponse*>(trading.Response());
  EXPECT_STREQ(response->ClassName(), "TeBayT_GetItemResponse");
  EXPECT_EQ(response->Item()->ItemID()->Value(), "110012345678");
  EXPECT_EQ(response->Item()->Title()->Value(), "Der Hobbit");
  // A document that holds no recognised response element yields an empty name.
  EXPECT_EQ(trading.InitFromEbayNotificationXML(std::string("<a/>")), "");
}

TEST(ServiceVersions, VersionTexts) {
  // Each version text shares the "4.53." prefix, followed by the same level or service version
  // these components send in their headers.
  EXPECT_EQ(TeBayTrading().Version(), "4.53.1279");
  EXPECT_EQ(TeBayFinding().Version(), "4.53.1.13.0");
}

}  // namespace
