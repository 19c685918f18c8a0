// The sandbox on the wire as eBay's servers are: gzip on request, connections kept alive, several
// requests served at once.
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

using TransportTest = SandboxTest;

// Finding headers plus a chosen Accept-Encoding, so the two posts below differ only in that
// header.
httplib::Headers SearchHeaders(const std::string& acceptEncoding) {
  httplib::Headers headers = FindingHeaders();
  headers.emplace("Accept-Encoding", acceptEncoding);
  return headers;
}

TEST_F(TransportTest, XmlAnswersAreGzippedOnlyWhenTheRequestAcceptsIt) {
  auto client = Raw();
  const auto plain = client.Post(kFindingPath, SearchHeaders("identity"), kSmallSearch, "text/xml");
  const auto packed = client.Post(kFindingPath, SearchHeaders("gzip"), kSmallSearch, "text/xml");
  ASSERT_TRUE(plain && packed);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
  // The packed body must inflate to a complete XML answer with the same three results as the plain
  // answer, and must be smaller than what it inflates to.
  const auto inflated = Gunzip(packed->body);
  ASSERT_TRUE(inflated);
  EXPECT_LT(packed->body.size(), inflated->size());
  EXPECT_TRUE(inflated->starts_with("<?xml"));
  EXPECT_NE(inflated->find("<searchResult count=\"3\">"), std::string::npos);
  EXPECT_NE(plain->body.find("<searchResult count=\"3\">"), std::string::npos);
  EXPECT_TRUE(inflated->ends_with("</findItemsAdvancedResponse>"));
}

TEST_F(TransportTest, PicturesTravelUncompressed) {
  // Even when the request accepts gzip, the picture answer carries no Content-Encoding and starts
  // with the PNG signature.
  const auto reply = Raw().Get("/pictures/100000000001.png", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->has_header("Content-Encoding"));
  EXPECT_TRUE(reply->body.starts_with("\x89PNG"));
}

TEST_F(TransportTest, KitSearchesWithAndWithoutCompression) {
  // The kit's client must search successfully against the service with compression switched on and
  // off.
  for (bool compression : {true, false}) {
    SCOPED_TRACE(compression);
    TeBayFinding finding;
    PointAt(finding, service);
    finding.HTTP()->SetCompression(compression);
    NewSearch(finding, 10);
    ASSERT_TRUE(finding.Call()) << finding.Error().EStr;
    EXPECT_EQ(finding.findItemsAdvanced().Response()->searchResult()->item()->Count(), 10);
  }
}

TEST_F(TransportTest, KeepsTheConnectionOpenForTheNextRequest) {
  RawConnection connection(service.Port());
  ASSERT_TRUE(connection.Connected());
  // One socket carries three requests in turn. Each reply must be a complete 200 answer and leave
  // the connection open.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    connection.Send(GetRequest(kPadPath));
    const auto reply = connection.Receive();
    EXPECT_FALSE(reply.Closed);
    EXPECT_TRUE(reply.Head.starts_with("HTTP/1.1 200"));
    EXPECT_TRUE(reply.Body.ends_with("</XML_DIZ_INFO>\n"));
  }
}

// A request held up on the server must not hold up the others: while it waits, a search and a
// batch of picture downloads, made at the same time, are all answered.
TEST_F(TransportTest, ServesSeveralRequestsAtOnce) {
  RawConnection held(service.Port());
  ASSERT_TRUE(held.Connected());
  // The fault header asks the server to hold this request back. Nothing is read from this
  // connection until the final check.
  held.Send(GetRequest(kPadPath, std::string(kFaultHeader) + ": delay=1500\r\n"));

  auto search = std::async(std::launch::async, [&] {
    TeBayFinding finding;
    PointAt(finding, service);
    NewSearch(finding, 20);
    return finding.Call();
  });
  std::vector<std::future<int>> pictures;
  for (int i = 0; i < 8; ++i) {
    // `i` is captured by value because the loop variable keeps changing while the tasks run. Each
    // task fetches a different picture and returns 0 when no reply came.
    pictures.push_back(std::async(std::launch::async, [&, i] {
      const auto reply = Raw().Get("/pictures/10000000000" + std::to_string(i) + ".png");
      return reply ? reply->status : 0;
    }));
  }
  EXPECT_TRUE(search.get());
  for (auto& picture : pictures) EXPECT_EQ(picture.get(), 200);

  char byte;
  // A non-blocking recv that returns -1 shows that no byte of the held reply has arrived yet. So
  // the search and the pictures were all answered while that request was still waiting.
  EXPECT_EQ(recv(held.Fd(), &byte, 1, MSG_DONTWAIT), -1) << "the held request is still waiting";
}

}  // namespace
}  // namespace sandbox::testing
