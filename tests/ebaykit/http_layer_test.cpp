// The curl transport against a real HTTP server on the loopback interface, and the transport
// settings.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ebaykit/ebay_curl_http_layer.h"
#include "ebaykit/ebay_http.h"
#include "http_stub.h"

using namespace std::chrono_literals;

namespace {

// A windowBits value of 15+16 makes zlib write a gzip wrapper instead of a raw zlib stream. The
// output is sized with deflateBound so that one Z_FINISH call can finish, and resize then trims it
// to total_out.
std::string Gzip(const std::string& data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// About 200 KB of the kind of XML the services answer with.
std::string XmlPayload() {
  // Items are appended until the text reaches 200000 bytes. Item ids step by 7919 and titles and
  // prices vary, so the text compresses well without being uniform.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><findItemsAdvancedResponse>";
  for (int i = 0; xml.size() < 200000; ++i)
    xml += "<item><itemId>" + std::to_string(110000000 + i * 7919) +
           "</itemId><title>Lego Technic 42" + std::to_string(i % 1000) +
           " Bagger – neuwertig</title><currentPrice currencyId=\"EUR\">" +
           std::to_string(i % 500) + ".99</currentPrice></item>";
  return xml + "</findItemsAdvancedResponse>";
}

// Returns every value of one header in the order in which the stub recorded them. Headers is a
// multimap, so repeated header lines stay separate.
std::vector<std::string> Values(const httplib::Headers& headers, const std::string& name) {
  std::vector<std::string> values;
  auto [first, last] = headers.equal_range(name);
  for (auto it = first; it != last; ++it) values.push_back(it->second);
  return values;
}

// A loopback port on which nobody listens.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// gzip of `size` zero bytes, made a megabyte at a time.
std::string GzipOfZeros(size_t size) {
  // Feeds the same 1 MiB block of zeros again and again until `size` bytes have gone in; 200 MiB
  // means 200 passes. The last piece switches the flush mode to Z_FINISH.
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[65536];
  size_t left = size;
  int flush = Z_NO_FLUSH;
  do {
    // New input is given only when the previous block is used up and the stream is not yet
    // finishing.
    if (stream.avail_in == 0 && flush == Z_NO_FLUSH) {
      const size_t piece = std::min(left, zeros.size());
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
      stream.avail_in = static_cast<uInt>(piece);
      left -= piece;
      if (left == 0) flush = Z_FINISH;
    }
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    deflate(&stream, flush);
    out.append(buffer, sizeof buffer - stream.avail_out);
  } while (!(flush == Z_FINISH && stream.avail_out != 0));
  deflateEnd(&stream);
  return out;
}

constexpr size_t kMiB = size_t{1} << 20;

class HttpLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Route("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/octet-stream");
    });
    Route("/status503", [](const httplib::Request&, httplib::Response& res) {
      res.status = 503;
      res.set_content("<html>Service Unavailable</html>", "application/octet-stream");
    });
    // RequestCount includes the current request, so with failFirst_ = 2, requests 1 and 2 get 503
    // "busy" and request 3 gets "ok".
    Route("/flaky", [this](const httplib::Request&, httplib::Response& res) {
      if (RequestCount() <= failFirst_) res.status = 503;
      res.set_content(res.status == 503 ? "busy" : "ok", "application/octet-stream");
    });
    // Content-Encoding is copied from the query, so the same body can be labelled gzip or GZIP.
    Route("/gzip", [this](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Content-Encoding", req.get_param_value("encoding"));
      res.set_content(gzipped_, "application/octet-stream");
    });
    // Holds back the whole answer, status line included, until release (TearDown or 10 s).
    Route("/stall-headers", [this](const httplib::Request&, httplib::Response& res) {
      WaitForRelease();
      res.set_content("late", "application/octet-stream");
    });
    // Announces 100000 bytes but sends only the first 1000. On the next call it signals that the
    // body is under way, stalls until release, counts the stall as ended and stops the body.
    Route("/stall-body", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) {
                                   BodyStarted();
                                   WaitForRelease();
                                   BodyStallEnded();
                                   return false;
                                 }
                                 sink.write(std::string(1000, 'x').data(), 1000);
                                 return true;
                               });
    });
    // 129 MB as it comes (a type the server leaves uncompressed), with and without a length.
    Route("/plain-announced", [](const httplib::Request&, httplib::Response& res) {
      // Announces 129 MiB, one mebibyte over the 128 MB limit that the large-body test expects.
      res.set_content_provider(129 * kMiB, "application/octet-stream", [](size_t offset, size_t length, httplib::DataSink& sink) {
        const std::string block(std::min(length, kMiB), 'x');
        // Taking the minimum with what remains keeps the last write within the announced length.
        sink.write(block.data(), std::min(block.size(), 129 * kMiB - offset));
        return true;
      });
    });
    Route("/plain-chunked", [](const httplib::Request&, httplib::Response& res) {
      // The counter is shared, so the provider keeps its count between its calls.
      auto sent = std::make_shared<size_t>(0);
      res.set_chunked_content_provider("application/octet-stream", [sent](size_t, httplib::DataSink& sink) {
        const std::string block(kMiB, 'x');
        // Sends 200 MiB without announcing any length, so the limit can only be noticed while
        // reading.
        if (*sent >= 200 * kMiB) {
          sink.done();
          return true;
        }
        *sent += block.size();
        return sink.write(block.data(), block.size());
      });
    });
    // A 200 KB gzip body that inflates to 200 MB.
    Route("/gzip-bomb", [](const httplib::Request&, httplib::Response& res) {
      // Static, so the 200 MiB stream is compressed once on the first request and reused
      // afterwards.
      static const std::string bomb = GzipOfZeros(200 * kMiB);
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "application/octet-stream");
    });
    // Asked as a proxy: the request line carries the whole address of another host.
    Route(R"(http://[^/]+/proxied)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("through the proxy", "text/plain");
    });
    stub_.Start();
    // A port of 0 or less means the stub did not start, and every test would fail for that reason.
    ASSERT_GT(stub_.Port(), 0);
  }

  // Releasing first lets every handler still waiting return, so that the server can stop.
  void TearDown() override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    layer_.reset();  // closes the kept-alive connection, which would hold up the server's stop
    stub_.Stop();
  }

  // Registers every route for both GET and POST, so a test can pick either method.
  void Route(const std::string& path, const THttpStub::THandler& handler) {
    stub_.Get(path, handler);
    stub_.Post(path, handler);
  }

  size_t RequestCount() { return stub_.RequestCount(); }
  std::vector<TStubRequest> Seen() { return stub_.Requests(); }
  void ForgetRequests() { stub_.ForgetRequests(); }
  // The 10 s cap keeps a stalled handler from blocking the server forever if the release never
  // comes.
  void WaitForRelease() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, 10s, [this] { return released_; });
  }
  void BodyStarted() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      ++bodiesStarted_;
    }
    changed_.notify_all();
  }
  void BodyStallEnded() {
    std::lock_guard<std::mutex> guard(mutex_);
    ++stallsEnded_;
  }
  int StallsEnded() {
    std::lock_guard<std::mutex> guard(mutex_);
    return stallsEnded_;
  }
  // Returns false if no body has started within 5 s.
  bool WaitForBodyStarted() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 5s, [this] { return bodiesStarted_ > 0; });
  }

  std::string Url(const std::string& path) const {
    return stub_.Url(path);
  }
  // The current fixture settings are passed on every call, so a test changes them by assigning the
  // fields before calling.
  bool Call(const std::string& url, const std::string& method = "POST") {
    return layer_->Call(url, method, compression_, timeOut_, retries_, err_, &abort_);
  }

  THttpStub stub_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Set once in TearDown and never cleared.
  bool released_ = false;
  int bodiesStarted_ = 0;
  int stallsEnded_ = 0;
  // Number of leading requests that /flaky answers with 503.
  size_t failFirst_ = 0;
  // Body of the /gzip route, set by each test before its call.
  std::string gzipped_;

  std::unique_ptr<TeBayCurlHTTPLayer> layer_ = std::make_unique<TeBayCurlHTTPLayer>();
  TXenoError err_;
  TXenoAbortFlag abort_{false};
  bool compression_ = true;
  uint16_t timeOut_ = 10;
  // Total number of attempts, not extra ones: 3 gives three requests.
  uint16_t retries_ = 3;
};

TEST_F(HttpLayerTest, StatusOtherThan200IsRetriedUpToTheAttemptCount) {
  for (uint16_t retries : {3, 1}) {
    SCOPED_TRACE(retries);
    ForgetRequests();
    retries_ = retries;
    EXPECT_FALSE(Call(Url("/status503")));
    // The value is the total attempt count: 3 gives three requests and 1 gives one.
    EXPECT_EQ(RequestCount(), retries);
    EXPECT_EQ(err_.EType, xekTransport);
    EXPECT_EQ(err_.ECode, "503");
    EXPECT_EQ(err_.EStr, "HTTP Error : HTTP Response Code");
    EXPECT_EQ(layer_->ResponseStream(), "");
  }
}

TEST_F(HttpLayerTest, RetriesStopAtTheFirstSuccess) {
  struct TCase {
    size_t failFirst;
    uint16_t retries;
    bool ok;
    size_t requests;
  };
  // With {2,3}, two 503 answers are followed by "ok" on the third attempt. With {2,2}, both
  // attempts fail and the last status 503 is reported.
  const TCase cases[] = {
      {2, 3, true, 3},
      {2, 2, false, 2},
      {5, 0, true, 6},  // 0 wraps around: up to 65,536 attempts
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fail " << c.failFirst << ", retries " << c.retries);
    ForgetRequests();
    failFirst_ = c.failFirst;
    retries_ = c.retries;
    EXPECT_EQ(Call(Url("/flaky")), c.ok);
    EXPECT_EQ(RequestCount(), c.requests);
    EXPECT_EQ(err_.ECode, c.ok ? "0" : "503");
    EXPECT_EQ(layer_->ResponseStream(), c.ok ? "ok" : "");
    // The last attempt, whether it succeeded or not, still asks for gzip with compression on.
    EXPECT_EQ(Values(Seen().back().Headers, "Accept-Encoding"), std::vector<std::string>{"gzip"});
  }
}

struct TLargeBody {
  const char* name;
  const char* path;
};

class HttpLayerLargeBodyTest : public HttpLayerTest, public ::testing::WithParamInterface<TLargeBody> {};

// Each body is over the limit, whether its size is announced, left unannounced, or only reached
// when inflating.
TEST_P(HttpLayerLargeBodyTest, EndsTheAttemptAsAReadFailure) {
  retries_ = 1;
  EXPECT_FALSE(Call(Url(GetParam().path), "GET"));
  EXPECT_EQ(err_.EType, xekTransport);
  EXPECT_EQ(err_.ECode, "0x3F");  // CURLE_FILESIZE_EXCEEDED
  EXPECT_EQ(err_.EStr, "HTTP Layer Error : InternetReadFile - the response is larger than 128 MB");
  EXPECT_EQ(layer_->ResponseStream(), "");
  // A capacity below 1 MiB shows that the buffer was released, not merely cleared.
  EXPECT_LT(layer_->ResponseStream().capacity(), kMiB);  // the memory went back
}

INSTANTIATE_TEST_SUITE_P(Table, HttpLayerLargeBodyTest,
                         ::testing::Values(TLargeBody{"PlainWithLength", "/plain-announced"},
                                           TLargeBody{"PlainChunked", "/plain-chunked"},
                                           TLargeBody{"GzipInflatingBeyondTheLimit", "/gzip-bomb"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpLayerTest, BodyIsInflatedOnlyWhenTheEncodingIsExactlyGzip) {
  const std::string xml = XmlPayload();
  gzipped_ = Gzip(xml);
  ASSERT_TRUE(Call(Url("/gzip?encoding=gzip"), "GET")) << err_.EStr;
  EXPECT_EQ(layer_->ResponseStream(), xml);
  EXPECT_EQ(err_.EType, xekNone);

  // Only the exact lower-case token triggers inflation; "GZIP" leaves the compressed bytes as they
  // arrived.
  ASSERT_TRUE(Call(Url("/gzip?encoding=GZIP"), "GET")) << err_.EStr;
  EXPECT_EQ(layer_->ResponseStream(), gzipped_);
}

TEST_F(HttpLayerTest, CorruptGzipBodyFailsWithTheReason) {
  // The first 5000 bytes of a valid stream have a correct header but no end.
  gzipped_ = Gzip(XmlPayload()).substr(0, 5000);
  retries_ = 1;
  EXPECT_FALSE(Call(Url("/gzip?encoding=gzip"), "GET"));
  EXPECT_EQ(err_.EType, xekTransport);
  EXPECT_EQ(err_.EStr, "HTTP Layer Error : gzip body is truncated");
  EXPECT_EQ(layer_->ResponseStream(), "");

  // Text that is not gzip at all is reported as corrupt, and the reason after that prefix may
  // vary.
  gzipped_ = "plain text, not gzip";
  EXPECT_FALSE(Call(Url("/gzip?encoding=gzip"), "GET"));
  EXPECT_EQ(err_.EStr.rfind("HTTP Layer Error : gzip body is corrupt", 0), 0u) << err_.EStr;
}

TEST_F(HttpLayerTest, HeaderLinesAndBodyArriveUnchanged) {
  std::string body(3 << 20, '\0');  // large enough for curl to think of "Expect: 100-continue"
  // i*131 mod 256 runs through every byte value, NUL included, so any text handling of the body
  // would show.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 131 % 256);
  layer_->RequestStream() = body;
  // The caller's own headers include an Accept-Encoding of identity and two lines with the same
  // name.
  layer_->RequestHeaderList() = {"Content-Type: text/xml;charset=utf-8",
                                "X-EBAY-SOA-OPERATION-NAME: findItemsAdvanced", "X-Line: first",
                                "X-Line: second", "Accept-Encoding: identity"};
  for (bool compression : {true, false}) {
    SCOPED_TRACE(compression);
    ForgetRequests();
    compression_ = compression;
    ASSERT_TRUE(Call(Url("/echo"))) << err_.EStr;
    EXPECT_EQ(layer_->ResponseStream(), body);
    const TStubRequest seen = Seen().at(0);
    EXPECT_EQ(seen.Method, "POST");
    EXPECT_EQ(seen.Body, body);
    using TValues = std::vector<std::string>;
    // With compression on, the layer's gzip is sent and the caller's identity is kept as well.
    // With compression off, only the caller's value goes out.
    EXPECT_EQ(Values(seen.Headers, "Accept-Encoding"),
              (compression ? TValues{"gzip", "identity"} : TValues{"identity"}));
    EXPECT_EQ(Values(seen.Headers, "Content-Type"), TValues{"text/xml;charset=utf-8"});
    EXPECT_EQ(Values(seen.Headers, "X-EBAY-SOA-OPERATION-NAME"), TValues{"findItemsAdvanced"});
    EXPECT_EQ(Values(seen.Headers, "X-Line"), (TValues{"first", "second"}));
    EXPECT_EQ(Values(seen.Headers, "User-Agent"), TValues{"Virelo eBay kit"});
    // The Expect header must be absent, so the body is sent without waiting for a 100 reply.
    EXPECT_EQ(Values(seen.Headers, "Expect"), TValues{});
    EXPECT_EQ(Values(seen.Headers, "Pragma"), TValues{"no-cache"});
  }
}

// The proxy variables of the environment for one test, restored afterwards.
class ProxyEnvironment {
 public:
  // Saves and unsets all eight proxy variables in both spellings, so none leaks in from the
  // surrounding environment. It then sets http_proxy and, if given, no_proxy.
  ProxyEnvironment(const char* httpProxy, const char* noProxy) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("http_proxy", httpProxy, 1);
    if (noProxy) ::setenv("no_proxy", noProxy, 1);
  }
  // Puts back each saved value, and unsets the variables that were absent before.
  ~ProxyEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }

 private:
  static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                           "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(HttpLayerTest, HttpProxyOfTheEnvironmentCarriesTheCall) {
  // The stub itself acts as the proxy.
  const ProxyEnvironment proxy(Url("").c_str(), nullptr);
  ASSERT_TRUE(Call("http://ebay-api.invalid/proxied")) << err_.EStr;
  EXPECT_EQ(layer_->ResponseStream(), "through the proxy");
  const TStubRequest seen = Seen().at(0);
  // The stub saw the whole URL as the target and the real host in Host, which is how a request to
  // a proxy looks. The .invalid name never resolves, so success can only have come through the
  // proxy.
  EXPECT_EQ(seen.Target, "http://ebay-api.invalid/proxied");
  EXPECT_EQ(Values(seen.Headers, "Host"), std::vector<std::string>{"ebay-api.invalid"});
}

TEST_F(HttpLayerTest, NoProxyOfTheEnvironmentGoesStraightToTheHost) {
  // The proxy named would refuse every connection; the host is exempt from it.
  const ProxyEnvironment proxy(("http://127.0.0.1:" + std::to_string(ClosedPort())).c_str(), "127.0.0.1");
  ASSERT_TRUE(Call(Url("/echo"))) << err_.EStr;
  // A path-only target shows that the request went directly to the host.
  EXPECT_EQ(Seen().at(0).Target, "/echo");
}

TEST_F(HttpLayerTest, QueryPartIsSentUnchanged) {
  const std::string target = "/echo?callname=FindItems&keywords=Lego%20Technic&ort=K%C3%B6ln&leer=";
  ASSERT_TRUE(Call(Url(target), "GET")) << err_.EStr;
  EXPECT_EQ(Seen().at(0).Method, "GET");
  // The query reaches the server byte for byte, percent escapes and the empty last value included.
  EXPECT_EQ(Seen().at(0).Target, target);
}

TEST_F(HttpLayerTest, TimeOutIsReportedUnderTheStepItHit) {
  struct TCase {
    const char* path;
    const char* text;
  };
  // A stall before any header is reported as HttpSendRequest, and a stall during the body as
  // InternetReadFile; both carry curl's timeout code.
  const TCase cases[] = {
      {"/stall-headers", "HTTP Layer Error : HttpSendRequest"},
      {"/stall-body", "HTTP Layer Error : InternetReadFile"},
  };
  timeOut_ = 1;
  // One attempt, so the timeout is reported without any retry stretching the test.
  retries_ = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(Call(Url(c.path), "GET"));
    EXPECT_EQ(err_.EType, xekTransport);
    EXPECT_EQ(err_.ECode, "0x1C");  // CURLE_OPERATION_TIMEDOUT
    EXPECT_EQ(err_.EStr, c.text);
    EXPECT_EQ(layer_->ResponseStream(), "");
  }
}

TEST_F(HttpLayerTest, RefusedConnectionIsHttpSendRequest) {
  retries_ = 2;
  // Nothing listens on that port, so the connection is refused on each of the two attempts.
  EXPECT_FALSE(Call("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
  EXPECT_EQ(err_.EType, xekTransport);
  EXPECT_EQ(err_.ECode, "0x7");  // CURLE_COULDNT_CONNECT
  EXPECT_EQ(err_.EStr, "HTTP Layer Error : HttpSendRequest");
}

TEST_F(HttpLayerTest, AGivenPragmaReplacesTheNoCachePragma) {
  layer_->RequestHeaderList() = {"Pragma: akamai-x-cache-on"};
  ASSERT_TRUE(Call(Url("/echo"))) << err_.EStr;
  EXPECT_EQ(Values(Seen().at(0).Headers, "Pragma"), std::vector<std::string>{"akamai-x-cache-on"});
}

TEST_F(HttpLayerTest, UrlThatCannotBeSplitIsInternetCrackUrl) {
  struct TCase {
    const char* url;
    const char* code;
  };
  // Malformed URLs give curl's malformat code and a non-HTTP scheme gives the unsupported-protocol
  // code, both under the InternetCrackUrl text.
  const TCase cases[] = {
      {"not a url", "0x3"},  // CURLE_URL_MALFORMAT
      {"127.0.0.1/echo", "0x3"},
      {"http://", "0x3"},
      {"http://exa mple.com/", "0x3"},
      {"ftp://127.0.0.1/file", "0x1"},  // CURLE_UNSUPPORTED_PROTOCOL
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_FALSE(Call(c.url));
    EXPECT_EQ(err_.EType, xekTransport);
    EXPECT_EQ(err_.ECode, c.code);
    EXPECT_EQ(err_.EStr, "HTTP Layer Error : InternetCrackUrl");
  }
  // No case reached the stub, so each URL was rejected before any connection was made.
  EXPECT_EQ(RequestCount(), 0u);
}

TEST_F(HttpLayerTest, AbortEndsASlowReadWithoutAnotherAttempt) {
  for (bool callAbort : {true, false}) {  // without Abort the flag alone must end the read
    SCOPED_TRACE(callAbort ? "flag and Abort" : "flag only");
    ForgetRequests();
    {
      std::lock_guard<std::mutex> guard(mutex_);
      bodiesStarted_ = 0;
    }
    abort_ = false;
    // The timeout is far longer than the test waits, so only the abort can end the read.
    timeOut_ = 60;
    bool result = true;
    // Call runs on its own thread because it blocks until the read ends.
    std::thread worker([&] { result = Call(Url("/stall-body"), "GET"); });
    // The abort is set only once the body is under way, so it hits the read and not the connect.
    ASSERT_TRUE(WaitForBodyStarted());
    abort_ = true;
    if (callAbort) layer_->Abort();
    worker.join();
    // The read ended while the server still held the body back (until the test's end), so the
    // abort ended it, not the server. Its speed is measured in bench/ebaykit/http_bench.cpp.
    EXPECT_EQ(StallsEnded(), 0);
    EXPECT_FALSE(result);
    // Exactly one request: an aborted attempt is not followed by a retry, although 3 attempts are
    // allowed.
    EXPECT_EQ(RequestCount(), 1u);
    EXPECT_EQ(err_.EStr, "HTTP Layer Error");  // the flag leaves the attempt's entry alone
    EXPECT_EQ(layer_->ResponseStream(), "");
  }
}

TEST_F(HttpLayerTest, SetAbortFlagSendsNothing) {
  abort_ = true;
  // With the flag already set, the call fails before any request reaches the stub.
  EXPECT_FALSE(Call(Url("/echo")));
  EXPECT_EQ(RequestCount(), 0u);
  EXPECT_EQ(err_.EType, xekTransport);
  EXPECT_EQ(err_.EStr, "HTTP Layer Error");
}

TEST_F(HttpLayerTest, ConsecutiveCallsReuseTheConnection) {
  ASSERT_TRUE(Call(Url("/echo"))) << err_.EStr;
  ASSERT_TRUE(Call(Url("/echo"))) << err_.EStr;
  const std::vector<TStubRequest> seen = Seen();
  ASSERT_EQ(seen.size(), 2u);
  // The same client port shows that the second request used the first request's connection.
  EXPECT_EQ(seen[0].RemotePort, seen[1].RemotePort);
}

// A server on a raw socket that answers every request with an error status whose body stalls or
// trickles for a few seconds, and notes for each connection whether the client went away before
// the body was complete. (A transport that reads such a body to its end sees it complete.)
class TErrorBodyServer {
 public:
  enum class TBody { Stalled, Trickling };

  // Port 0 lets the system pick a port, and FPort is read back before the serving thread starts.
  // The backlog is 8.
  TErrorBodyServer(int status, TBody body) : FStatus(status), FBody(body) {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(FListener, 8);
    ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Serve(); });
  }
  // shutdown makes the blocked accept fail, which ends Serve so that the join can return.
  ~TErrorBodyServer() {
    FStopping = true;
    ::shutdown(FListener, SHUT_RDWR);
    FThread.join();
    ::close(FListener);
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/ws/api.dll"; }
  // One entry per connection: true when the client left before the body was complete. Waits
  // (a generous while) until `connections` have been answered.
  std::vector<bool> ClientLeftEarly(size_t connections) {
    // Whatever has been noted is returned after 30 s even if fewer connections came, so the
    // comparison fails instead of hanging.
    std::unique_lock<std::mutex> lock(FMutex);
    FAnswered.wait_for(lock, 30s, [&] { return FLeftEarly.size() >= connections; });
    return FLeftEarly;
  }

 private:
  static constexpr int kBodyBytes = 200;
  // The 200-byte body is spread over, or held back for, 4 s.
  static constexpr auto kBodyTime = 4s;

  // Answers one connection at a time and notes one entry per connection in arrival order.
  void Serve() {
    while (!FStopping) {
      const int fd = ::accept(FListener, nullptr, nullptr);
      if (fd < 0) return;
      const bool leftEarly = Answer(fd);
      ::close(fd);
      {
        std::lock_guard<std::mutex> guard(FMutex);
        FLeftEarly.push_back(leftEarly);
      }
      FAnswered.notify_all();
    }
  }

  // Reads until the end of the headers plus Content-Length bytes of body have arrived; a request
  // without that field is taken as having no body. For "<GetCategoriesRequest/>" the length is 23.
  // The field is matched with this exact case and one space.
  static bool ReadRequest(int fd) {
    std::string request;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    for (;;) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      request.append(buffer, static_cast<size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
        const size_t field = request.find("Content-Length: ");
        if (field != std::string::npos && field < headerEnd) length = std::stoul(request.substr(field + 16));
      }
      if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + length) return true;
    }
  }

  // True when the peer has closed the connection, waiting up to `wait` for it.
  static bool PeerClosed(int fd, std::chrono::milliseconds wait) {
    // poll reports the socket readable both on data and on close. Peeking one byte tells them
    // apart without consuming it: 0 means closed, and a negative result means an error.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    char byte;
    return ::recv(fd, &byte, 1, MSG_PEEK) <= 0;
  }

  // Sends the status line with a 200-byte Content-Length, then waits 4 s. In that time it either
  // sends nothing (Stalled) or one byte per loop turn (Trickling), checking every 20 ms whether
  // the client hung up. Only a client that stays the full 4 s gets the rest of the body, and then
  // false is returned.
  bool Answer(int fd) {
    // A client that closes before its request is whole also counts as having left early.
    if (!ReadRequest(fd)) return true;
    const std::string head = "HTTP/1.1 " + std::to_string(FStatus) + " Failure\r\nContent-Type: text/html\r\n"
                             "Content-Length: " + std::to_string(kBodyBytes) + "\r\n\r\n";
    if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) < 0) return true;
    const auto end = std::chrono::steady_clock::now() + kBodyTime;
    int sent = 0;
    while (std::chrono::steady_clock::now() < end) {
      // Trickling stops at 199 bytes, so the body is never complete during the wait.
      if (FBody == TBody::Trickling && sent < kBodyBytes - 1) {
        if (::send(fd, "x", 1, MSG_NOSIGNAL) < 0) return true;
        ++sent;
      }
      if (PeerClosed(fd, 20ms)) return true;
    }
    const std::string rest(static_cast<size_t>(kBodyBytes - sent), 'x');
    ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    return false;  // the body came whole: the client did not leave early
  }

  int FStatus;
  TBody FBody;
  int FListener = -1;
  int FPort = 0;
  // Atomic because the destructor sets it while the serving thread reads it.
  std::atomic<bool> FStopping{false};
  std::thread FThread;
  std::mutex FMutex;
  std::condition_variable FAnswered;
  // Guarded by FMutex, and written only by the serving thread.
  std::vector<bool> FLeftEarly;
};

struct TErrorBodyCase {
  const char* name;
  int status;
  TErrorBodyServer::TBody body;
};

class HttpLayerErrorBodyTest : public ::testing::TestWithParam<TErrorBodyCase> {};

TEST_P(HttpLayerErrorBodyTest, TheAttemptEndsWithTheStatusBeforeTheBody) {
  TErrorBodyServer server(GetParam().status, GetParam().body);
  TeBayCurlHTTPLayer layer;
  TXenoError err;
  TXenoAbortFlag abort{false};
  layer.RequestStream() = "<GetCategoriesRequest/>";
  // The 60 s timeout and 3 attempts of 4 s each would let a client that reads every body to its
  // end pass these checks too. Only the server's notes below tell the two apart.
  EXPECT_FALSE(layer.Call(server.Url(), "POST", true, 60, 3, err, &abort));
  EXPECT_EQ(err.EType, xekTransport);
  EXPECT_EQ(err.ECode, std::to_string(GetParam().status));
  EXPECT_EQ(err.EStr, "HTTP Error : HTTP Response Code");
  EXPECT_EQ(layer.ResponseStream(), "");
  // Three connections, one per attempt, each abandoned before its body was complete. 302 counts as
  // a failed status just like the others.
  EXPECT_EQ(server.ClientLeftEarly(3), (std::vector<bool>{true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpLayerErrorBodyTest,
    ::testing::Values(TErrorBodyCase{"Status503Stalled", 503, TErrorBodyServer::TBody::Stalled},
                      TErrorBodyCase{"Status503Trickling", 503, TErrorBodyServer::TBody::Trickling},
                      TErrorBodyCase{"Status500Stalled", 500, TErrorBodyServer::TBody::Stalled},
                      TErrorBodyCase{"Status404Trickling", 404, TErrorBodyServer::TBody::Trickling},
                      TErrorBodyCase{"Status302Stalled", 302, TErrorBodyServer::TBody::Stalled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpLayerTlsTest, UntrustedCertificateIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("virelo-tls-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
      " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // listen_after_bind blocks, so it runs on its own thread, and the loop waits until the server is
  // running.
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  TeBayCurlHTTPLayer layer;
  TXenoError err;
  // Here the call is given no abort flag at all.
  const bool ok = layer.Call("https://127.0.0.1:" + std::to_string(port) + "/", "GET", true, 10,
                             1, err, nullptr);
  server.stop();
  thread.join();
  std::filesystem::remove_all(dir);
  // Verification fails during the handshake, so the server's content is never read.
  EXPECT_FALSE(ok);
  EXPECT_EQ(err.EStr, "HTTP Layer Error : HttpSendRequest");
  EXPECT_EQ(err.ECode, "0x3C");  // CURLE_PEER_FAILED_VERIFICATION
  EXPECT_EQ(layer.ResponseStream(), "");
}

// Succeeds at once without sending anything; only its type is checked below.
class TFakeHTTPLayer : public TeBayHTTPLayer {
 public:
  bool Call(const std::string&, const std::string&, bool, uint16_t, uint16_t, TXenoError&,
            TXenoAbortFlag*) override {
    return true;
  }
  void Abort() override {}
};

TEST(HttpSettingsTest, LayerClassNameAcceptsOnlyRegisteredTransports) {
  TeBayHTTP http;
  // Defaults: the curl layer, 180 for the timeout, 3 attempts and compression on.
  EXPECT_EQ(http.LayerClassName(), "TeBayCurlHTTPLayer");
  EXPECT_EQ(http.TimeOut(), 180);
  EXPECT_EQ(http.Retries(), 3);
  EXPECT_TRUE(http.Compression());
  EXPECT_NE(dynamic_cast<TeBayCurlHTTPLayer*>(http.CreateLayer().get()), nullptr);

  // An unregistered name throws and leaves the stored name unchanged.
  try {
    http.SetLayerClassName("TStringList");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid HTTPLayer Class...");
  }
  EXPECT_EQ(http.LayerClassName(), "TeBayCurlHTTPLayer");

  http.SetLayerClassName("TeBayWinInetHTTPLayer");  // as stored by the original program
  EXPECT_EQ(http.LayerClassName(), "TeBayWinInetHTTPLayer");
  // That name is stored as given but still produces the curl layer.
  EXPECT_NE(dynamic_cast<TeBayCurlHTTPLayer*>(http.CreateLayer().get()), nullptr);

  // Registering a factory under a new name makes that name acceptable and makes CreateLayer build
  // through it.
  RegisterHTTPLayerClass("TFakeHTTPLayer", [] { return std::make_unique<TFakeHTTPLayer>(); });
  http.SetLayerClassName("TFakeHTTPLayer");
  EXPECT_NE(dynamic_cast<TFakeHTTPLayer*>(http.CreateLayer().get()), nullptr);
}

}  // namespace
