// Every fault the sandbox injects, asked for per request (header X-Sandbox-Fault) and for the whole
// service (SetFaults), as a raw client and the kit's components see it.
#include <gtest/gtest.h>

#include "ebaykit/xeno_xml.h"
#include "sandbox/service/answer_sender.h"
#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

using FaultsTest = SandboxTest;

std::string FaultLine(const std::string& faults) { return std::string(kFaultHeader) + ": " + faults + "\r\n"; }

// With FailEvery 3 and FailStatus 502 the third and sixth of six plain GETs fail. The expected
// 200, 200, 502, 200, 200, 502 shows that counting starts at the first request of the test and
// that a failed request does not reset the count.
TEST_F(FaultsTest, EveryNthRequestFailsWithTheChosenStatus) {
  FaultSettings faults;
  faults.FailEvery = 3;
  faults.FailStatus = 502;
  service.SetFaults(faults);
  auto client = Raw();
  std::vector<int> statuses;
  // Each status is kept in order, so the comparison checks the position of every failure as well
  // as the number of failures.
  for (int i = 0; i < 6; ++i) statuses.push_back(client.Get(kPadPath)->status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 502, 200, 200, 502}));
}

TEST_F(FaultsTest, StatusForOneRequest) {
  auto client = Raw();
  // A status asked for in the header applies to that one request only. The next request without
  // the header gets 200, so header faults leave nothing behind in the service.
  EXPECT_EQ(client.Get(kPadPath, {{kFaultHeader, "status=500"}})->status, 500);
  EXPECT_EQ(client.Get(kPadPath)->status, 200);
}

TEST_F(FaultsTest, UnreadableFaultHeaderIsABadRequest) {
  // A header value that names no known fault is answered with 400. The body repeats the text it
  // could not read.
  const auto reply = Raw().Get(kPadPath, {{kFaultHeader, "explode"}});
  EXPECT_EQ(reply->status, 400);
  EXPECT_NE(reply->body.find("explode"), std::string::npos);
}

TEST_F(FaultsTest, DelayBeforeTheHeadersOutlastsAShortClientTimeOut) {
  auto client = Raw();
  // cpp-httplib takes the read time-out as seconds plus microseconds, so this is 100 ms. The delay
  // is read as milliseconds, as DelayMs in the FaultText test shows, so 1000 is ten times the
  // time-out.
  client.set_read_timeout(0, 100'000);
  const auto delayed = client.Get(kPadPath, {{kFaultHeader, "delay=1000"}});
  EXPECT_FALSE(delayed);
  // The Read error means the connection was made but the client gave up while waiting for the
  // answer.
  EXPECT_EQ(delayed.error(), httplib::Error::Read);
  EXPECT_TRUE(Raw().Get(kPadPath)) << "without the delay the same time-out is enough";
}

TEST_F(FaultsTest, SlowBodyArrivesInPiecesButWhole) {
  auto client = Raw();
  // The reference body comes from the same client without a fault, so the slow answer can be
  // compared byte for byte.
  const std::string whole = client.Get(kPadPath)->body;
  std::string received;
  int pieces = 0;
  // This receiver runs once for each piece as it arrives. It counts the pieces and joins them, and
  // returning true keeps the download going.
  const auto reply = client.Get(kPadPath, {{kFaultHeader, "slow=20"}}, [&](const char* data, size_t length) {
    received.append(data, length);
    ++pieces;
    return true;
  });
  ASSERT_TRUE(reply);
  EXPECT_EQ(received, whole);
  // The lower bound is the number of pieces, rounded up, that the service splits the body into.
  // For example, if kSlowBodyPiece were 256, a 1000-byte body gives (1000 + 255) / 256 = 4 pieces.
  EXPECT_GE(pieces, static_cast<int>((whole.size() + kSlowBodyPiece - 1) / kSlowBodyPiece));
}

TEST_F(FaultsTest, TruncatedBodyEndsBeforeItsAnnouncedLength) {
  // RawConnection reads the socket directly. The head, the announced length, the bytes that
  // arrived and whether the peer closed can then each be checked, where an HTTP client would
  // report only a failed call.
  RawConnection connection(service.Port());
  connection.Send(GetRequest(kPadPath, FaultLine("truncate")));
  const auto reply = connection.Receive();
  EXPECT_TRUE(reply.Head.starts_with("HTTP/1.1 200"));
  EXPECT_TRUE(reply.Closed);
  EXPECT_GT(reply.Announced, 0u);
  // The head still says 200 and announces a length, but only half of it arrives before the close.
  // The half uses integer division, so an announced 1001 gives 500 bytes.
  EXPECT_EQ(reply.Body.size(), reply.Announced / 2);
}

TEST_F(FaultsTest, ClosedConnectionGivesNoAnswerAtAll) {
  RawConnection connection(service.Port());
  connection.Send(GetRequest(kPadPath, FaultLine("close")));
  const auto reply = connection.Receive();
  // The close fault shuts the connection before a single byte of the head is written, so both the
  // head and the body come back empty.
  EXPECT_TRUE(reply.Closed);
  EXPECT_EQ(reply.Head, "");
  EXPECT_EQ(reply.Body, "");
}

TEST_F(FaultsTest, InvalidXmlIsCutInTheMiddle) {
  // The same search is sent without the fault to get an intact answer to compare against.
  const auto reply = Raw().Post(kFindingPath, FindingHeaders(), kSmallSearch, "text/xml");
  auto headers = FindingHeaders();
  headers.emplace(kFaultHeader, "invalid-xml");
  const auto cut = Raw().Post(kFindingPath, headers, kSmallSearch, "text/xml");
  ASSERT_TRUE(reply && cut);
  EXPECT_EQ(cut->status, 200);
  EXPECT_TRUE(reply->body.ends_with("</findItemsAdvancedResponse>"));
  // The cut answer keeps status 200 and loses its closing root tag. Only parsing it shows the
  // fault.
  EXPECT_FALSE(cut->body.ends_with("</findItemsAdvancedResponse>"));
  TeBayF_FindItemsAdvancedResponse response;
  // The kit's parser throws EXenoXmlError on the cut document rather than leaving a partly filled
  // response.
  EXPECT_THROW(TXenoXml().XMLStreamToXWSDLObject(&response, cut->body, nullptr), EXenoXmlError);
}

TEST_F(FaultsTest, BrokenGzipDoesNotInflate) {
  // The request accepts gzip, so the answer is compressed before the fault damages it.
  const auto reply = Raw().Get(kPadPath, {{kFaultHeader, "broken-gzip"}, {"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->get_header_value("Content-Encoding"), "gzip");
  EXPECT_TRUE(reply->body.starts_with("\x1f\x8b"));
  // Only inflating shows the damage, because the encoding header still announces gzip.
  EXPECT_FALSE(Gunzip(reply->body));
}

// What the kit reports for each fault of the whole service.
TEST_F(FaultsTest, KitReportsEachFaultAsItsOwnKindOfError) {
  // Each case gives a trace label, a setter that switches on one whole-service fault, and the
  // error kind the kit must report for it.
  struct Case {
    const char* what;
    std::function<void(FaultSettings&)> set;
    TXenoErrorKind kind;
  };
  const Case cases[] = {
      {"error status", [](FaultSettings& f) { f.FailEvery = 1; }, xekTransport},
      {"truncated body", [](FaultSettings& f) { f.TruncateBody = true; }, xekTransport},
      {"closed connection", [](FaultSettings& f) { f.CloseConnection = true; }, xekTransport},
      {"broken gzip", [](FaultSettings& f) { f.BrokenGzip = true; }, xekTransport},
      {"invalid XML", [](FaultSettings& f) { f.InvalidXml = true; }, xekXml},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultSettings faults;
    // Every case starts from a default FaultSettings, so only its own fault is switched on when
    // SetFaults is called.
    c.set(faults);
    service.SetFaults(faults);
    // A new Finding component is built for each case, so no error from the previous call can carry
    // over.
    TeBayFinding finding;
    PointAt(finding, service);
    NewSearch(finding, 5);
    // Four faults surface as transport errors. Only invalid XML, which arrives complete over HTTP,
    // is reported as an XML error.
    EXPECT_FALSE(finding.Call());
    EXPECT_EQ(finding.Error().EType, c.kind) << finding.Error().EStr;
  }
}

// The same Ack fault is applied to Finding and then to Trading. The finding component is reused,
// and each Call resends the request built once by NewSearch.
TEST_F(FaultsTest, AckWarningAndFailureWithTheChosenErrorId) {
  TeBayFinding finding;
  PointAt(finding, service);
  FaultSettings faults;
  faults.Ack = {AckFault::Kind::Warning, 10};
  service.SetFaults(faults);
  NewSearch(finding, 5);
  // With a warning, Call still succeeds and the page holds 5 items, the page size given to
  // NewSearch. The error ID reaches Error() as text.
  EXPECT_TRUE(finding.Call()) << "a warning still delivers the page";
  EXPECT_EQ(finding.Error().EType, xekServiceWarning);
  EXPECT_EQ(finding.Error().ECode, "10");
  EXPECT_EQ(finding.findItemsAdvanced().Response()->searchResult()->item()->Count(), 5);

  faults.Ack = {AckFault::Kind::Failure, 18};
  service.SetFaults(faults);
  // The same request with a failure ack makes Call return false and reports a service error with
  // the chosen ID.
  EXPECT_FALSE(finding.Call());
  EXPECT_EQ(finding.Error().EType, xekServiceError);
  EXPECT_EQ(finding.Error().ECode, "18");

  TeBayTrading trading;
  PointAt(trading, service);
  trading.GetCategories().Request()->CategorySiteID()->SetValue("77");
  faults.Ack = {AckFault::Kind::Warning, 21917};
  service.SetFaults(faults);
  // A warning on GetCategories still delivers the 200 categories while carrying the chosen ID.
  EXPECT_TRUE(trading.Call());
  EXPECT_EQ(trading.Error().ECode, "21917");
  EXPECT_EQ(trading.GetCategories().Response()->CategoryCount()->Value(), 200);
}

TEST_F(FaultsTest, AckFaultPerRequest) {
  auto headers = FindingHeaders();
  // failure=28 in the header gives the same ack fault for one request only.
  headers.emplace(kFaultHeader, "failure=28");
  const auto reply = Raw().Post(kFindingPath, headers, kSmallSearch, "text/xml");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->body.find("<ack>Failure</ack>"), std::string::npos);
  EXPECT_NE(reply->body.find("<errorId>28</errorId>"), std::string::npos);
  // The service puts a message text next to the error ID, so the body has ack, errorId and message
  // as separate elements.
  EXPECT_NE(reply->body.find("<message>Invalid seller name.</message>"), std::string::npos);
}

TEST(FaultText, ReadsEveryFaultAndRefusesUnknownOnes) {
  FaultSettings faults;
  // ApplyFaultText returns false when every item is read and true when it refuses the text. Items
  // are separated by commas, and a blank after a comma is accepted.
  EXPECT_FALSE(ApplyFaultText("status=503, delay=20,slow=5,truncate,invalid-xml,broken-gzip,close,warning=10", faults));
  EXPECT_EQ(faults.Status, 503);
  EXPECT_EQ(faults.DelayMs, 20);
  EXPECT_EQ(faults.SlowBodyMs, 5);
  EXPECT_TRUE(faults.TruncateBody && faults.InvalidXml && faults.BrokenGzip && faults.CloseConnection);
  EXPECT_EQ(faults.Ack.Ack, AckFault::Kind::Warning);
  EXPECT_EQ(faults.Ack.ErrorId, 10);
  // Each text is refused: a status it does not accept, a negative delay, a non-number, an unknown
  // fault name and a warning without an ID. A fresh FaultSettings is used for each.
  for (const char* bad : {"status=42", "delay=-1", "slow=fast", "melt", "warning="}) {
    FaultSettings untouched;
    EXPECT_TRUE(ApplyFaultText(bad, untouched)) << bad;
  }
}

}  // namespace
}  // namespace sandbox::testing
