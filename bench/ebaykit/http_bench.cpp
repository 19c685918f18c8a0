// The curl transport against a loopback server: a Finding-sized gzip response, and the time from
// Abort to the return of a call blocked in a slow read.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "ebaykit/ebay.h"
#include "ebaykit/ebay_curl_http_layer.h"
#include "ebaykit/generated/eBayFindingAPI.h"

namespace {

using TClock = std::chrono::steady_clock;

// Window bits of 15+16 make zlib write a gzip header instead of a zlib one. deflateBound sizes the
// buffer so that a single Z_FINISH call completes, and the result is then cut to total_out.
std::string Gzip(const std::string& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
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

// A Finding answer of `size` bytes: items with ids, titles and prices.
std::string FindingXml(size_t size) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><findItemsAdvancedResponse>";
  // Whole items are appended until the size is reached, and resize then cuts the last item off
  // mid-way. Only the byte count is compared later, so the text need not end as well-formed XML.
  for (int i = 0; xml.size() < size; ++i)
    xml += "<item><itemId>" + std::to_string(110000000 + i * 7919) +
           "</itemId><title>Lego Technic 42" + std::to_string(i % 1000) +
           " Bagger neuwertig</title><currentPrice currencyId=\"EUR\">" +
           std::to_string(i % 500) + ".99</currentPrice></item>";
  xml.resize(size);
  return xml;
}

// An HTTP server on 127.0.0.1 serving from a thread of its own. Keeps connections open like a
// production server and answers without Nagle delays.
class TLoopbackServer {
 public:
  TLoopbackServer() {
    // A nearly unlimited keep-alive count lets every iteration reuse one connection, so connection
    // setup stays out of the timing.
    Server.set_keep_alive_max_count(1u << 30);
    Server.set_socket_options([](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    });
  }
  ~TLoopbackServer() {
    Server.stop();
    if (FThread.joinable()) FThread.join();
  }
  std::string Start(const std::string& path) {
    // Binds to a free port chosen by the system. Start then polls until the listening thread runs,
    // so the first request cannot arrive before the server is accepting.
    const int port = Server.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { Server.listen_after_bind(); });
    while (!Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  httplib::Server Server;

 private:
  std::thread FThread;
};

void BM_LayerLoopbackGzip190k(benchmark::State& state) {
  const std::string xml = FindingXml(190 * 1024);
  const std::string gzipped = Gzip(xml);
  TLoopbackServer server;
  server.Server.Post("/services/search/FindingService/v1",
                     [&gzipped](const httplib::Request&, httplib::Response& res) {
                       res.set_header("Content-Encoding", "gzip");
                       res.set_content(gzipped, "application/octet-stream");
                     });
  const std::string url = server.Start("/services/search/FindingService/v1");

  TeBayCurlHTTPLayer layer;
  TXenoError err;
  TXenoAbortFlag abort{false};
  layer.RequestHeaderList() = {"X-EBAY-SOA-OPERATION-NAME: findItemsAdvanced",
                               "Content-Type: text/xml;charset=utf-8"};
  layer.RequestStream() = "<findItemsAdvancedRequest><keywords>Lego</keywords></findItemsAdvancedRequest>";
  // Each iteration is one POST. The response must inflate to exactly the XML's length; any failure
  // or size mismatch ends the benchmark with the layer's error text.
  for (auto _ : state) {
    if (!layer.Call(url, "POST", true, 30, 1, err, &abort) ||
        layer.ResponseStream().size() != xml.size()) {
      state.SkipWithError(err.EStr.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  // The wire size next to the inflated size shows how much the decompression has to do.
  state.counters["wire_bytes"] = static_cast<double>(gzipped.size());
  state.counters["inflated_bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LayerLoopbackGzip190k)->Unit(benchmark::kMicrosecond);

// A component whose exchange is one POST, to measure the call engine around the transport.
class TPostComponent : public TeBay {
 public:
  explicit TPostComponent(std::string url) : FUrl(std::move(url)) {
    SetRequestObject(new TeBayF_FindItemsAdvancedRequest);
    SetResponseObject(new TeBayF_FindItemsAdvancedResponse);
    // The component is given one retry.
    HTTP()->SetRetries(1);
  }
  ~TPostComponent() override { Shutdown(); }
  size_t BodySize() { return HTTPLayer().ResponseStream().size(); }

 protected:
  bool DoCall() override {
    HTTPLayer().RequestStream() = "<findItemsAdvancedRequest><keywords>Lego</keywords></findItemsAdvancedRequest>";
    return SendRequest(FUrl);
  }
  // Always valid, so every Call goes straight to DoCall without a session step.
  bool IsSessionValid() override { return true; }

 private:
  std::string FUrl;
};

void BM_CallLoopbackGzip190k(benchmark::State& state) {
  const std::string xml = FindingXml(190 * 1024);
  const std::string gzipped = Gzip(xml);
  TLoopbackServer server;
  server.Server.Post("/services/search/FindingService/v1", [&gzipped](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(gzipped, "application/octet-stream");
  });
  TPostComponent component(server.Start("/services/search/FindingService/v1"));
  for (auto _ : state) {
    if (!component.Call() || component.BodySize() != xml.size()) {
      state.SkipWithError(component.Error().EStr.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CallLoopbackGzip190k)->Unit(benchmark::kMicrosecond);

// A server whose body stalls after the first kilobyte until the benchmark lets it go.
class TStallingBody {
 public:
  void Serve(httplib::Response& res) {
    // The declared length of 1 MiB keeps the client reading. The first call writes 1 KiB; the next
    // one stalls and then returns false, which ends the response.
    res.set_content_provider(1 << 20, "application/octet-stream",
                             [this](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) return sink.write(std::string(1024, 'x').data(), 1024);
                               Stall();
                               return false;
                             });
  }
  void WaitUntilStalled() {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [this] { return FStalled; });
  }
  void Release() {
    std::lock_guard<std::mutex> guard(FLock);
    FStalled = false;
    ++FGeneration;
    FChanged.notify_all();
  }

 private:
  // The generation lets a stalled handler recognise the Release meant for it. The 5-second limit
  // frees the server thread even when no Release comes.
  void Stall() {
    std::unique_lock<std::mutex> lock(FLock);
    const int generation = FGeneration;
    FStalled = true;
    FChanged.notify_all();
    FChanged.wait_for(lock, std::chrono::seconds(5), [&] { return FGeneration != generation; });
  }

  std::mutex FLock;
  std::condition_variable FChanged;
  bool FStalled = false;
  int FGeneration = 0;
};

void BM_AbortLatency(benchmark::State& state) {
  TStallingBody body;
  TLoopbackServer server;
  server.Server.Get("/slow", [&body](const httplib::Request&, httplib::Response& res) {
    body.Serve(res);
  });
  const std::string url = server.Start("/slow");
  TeBayCurlHTTPLayer layer;
  TXenoError err;
  for (auto _ : state) {
    TXenoAbortFlag abort{false};
    std::atomic<TClock::rep> returned{0};
    // The worker stores its return time as a raw clock count in an atomic, so the main thread can
    // read it after join.
    std::thread worker([&] {
      layer.Call(url, "GET", true, 60, 3, err, &abort);
      returned = TClock::now().time_since_epoch().count();
    });
    body.WaitUntilStalled();
    // The 2 ms pause lets the client reach its blocking read before the abort.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the call now waits in its read
    const TClock::time_point aborted = TClock::now();
    // Both the flag and the layer's Abort are set, so either path can end the call.
    abort = true;
    layer.Abort();
    worker.join();
    const TClock::time_point done{TClock::duration(returned.load())};
    state.SetIterationTime(std::chrono::duration<double>(done - aborted).count());
    // Lets the stalled handler finish before the next iteration. Because the generation
    // increments, the next Stall waits afresh.
    body.Release();
  }
}
// Only the time from abort to return is reported, over a fixed 200 iterations, since each one
// costs a stalled request.
BENCHMARK(BM_AbortLatency)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
