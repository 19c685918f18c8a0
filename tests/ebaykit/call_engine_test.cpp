#include <gtest/gtest.h>
#include <unistd.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "ebaykit/ebay.h"
#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/xeno_completion_queue.h"

namespace {

using namespace std::chrono_literals;

// A loopback server: /ok answers at once, /slow trickles its body for seconds.
class TestServer {
 public:
  TestServer() {
    FServer.Post("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++Requests;
      res.set_content("<r>ok</r>", "text/xml");
    });
    FServer.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++Requests;
      res.set_chunked_content_provider("text/xml", [](size_t, httplib::DataSink& sink) {
        for (int i = 0; i < 100 && sink.is_writable(); ++i) {
          sink.write("<", 1);
          std::this_thread::sleep_for(50ms);
        }
        sink.done();
        return true;
      });
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the loop running for ever.
    while (!FServer.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() {
    FServer.stop();
    FThread.join();
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(FPort) + path; }
  std::atomic<int> Requests{0};

 private:
  httplib::Server FServer;
  int FPort = 0;
  std::thread FThread;
};

// A component whose exchange posts to one address of the test server.
class TTestComponent : public TeBay {
 public:
  explicit TTestComponent(std::string url) : FUrl(std::move(url)) {
    SetRequestObject(new TeBayF_FindItemsAdvancedRequest);
    SetResponseObject(new TeBayF_FindItemsAdvancedResponse);
    Session()->SetAppID("app");
    HTTP()->SetRetries(1);
  }
  ~TTestComponent() override { Shutdown(); }
  std::string GetAPIVersion() const override { return "1.0"; }
  std::thread::id LastCallThread;

 protected:
  bool DoCall() override {
    LastCallThread = std::this_thread::get_id();
    FRequestType = "test";
    TeBayHTTPLayer& layer = HTTPLayer();
    layer.RequestStream() = "<request/>";
    FSuccess = layer.Call(FUrl, "POST", false, 10, HTTP()->Retries(), FErr, &FAbort);
    return FSuccess;
  }
  bool IsSessionValid() override { return !Session()->AppID().empty(); }

 private:
  std::string FUrl;
};

struct Events {
  int Success = 0;
  int Error = 0;
  TXenoError LastError;
  std::thread::id Thread;
  bool BusyInHandler = true;
  void Attach(TeBay& c) {
    c.SetOnSuccess([this](TeBay& s) {
      ++Success;
      Thread = std::this_thread::get_id();
      BusyInHandler = s.Busy();
    });
    c.SetOnError([this](TeBay& s) {
      ++Error;
      LastError = s.Error();
    });
  }
};

// Runs the calling thread's completion queue until `done` or a generous limit.
template <class Pred>
void PumpUntil(Pred done) {
  for (int i = 0; i < 500 && !done(); ++i) XenoWaitForCompletions(20ms);
}

TEST(CallEngine, StartDeliversSuccessInTheStartingThread) {
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  Events events;
  events.Attach(c);
  ASSERT_TRUE(c.Start());
  EXPECT_TRUE(c.Busy());
  PumpUntil([&] { return events.Success + events.Error > 0; });
  EXPECT_EQ(events.Success, 1);
  EXPECT_EQ(events.Error, 0);
  EXPECT_EQ(events.Thread, std::this_thread::get_id());
  EXPECT_FALSE(events.BusyInHandler);
  EXPECT_NE(c.LastCallThread, std::this_thread::get_id());
  EXPECT_EQ(c.HTTTPResponse(), "<r>ok</r>");
  EXPECT_EQ(c.Error().EType, xekNone);
  EXPECT_EQ(TeBay::BusyCount(), 0);
}

TEST(CallEngine, StartWhileBusyRaisesAndLeavesTheCallAlone) {
  TestServer server;
  TTestComponent c(server.Url("/slow"));
  Events events;
  events.Attach(c);
  ASSERT_TRUE(c.Start());
  EXPECT_THROW(c.Start(), EeBayBusy);
  EXPECT_THROW(c.Call(), EeBayBusy);
  EXPECT_THROW((void)c.Error(), EeBayBusy);
  EXPECT_THROW(c.SetOnSuccess(nullptr), EeBayBusy);
  EXPECT_THROW(c.Clear(), EeBayBusy);
  EXPECT_TRUE(c.Busy());
  EXPECT_EQ(TeBay::BusyCount(), 1);
  EXPECT_EQ(c.RequestType(), c.RequestType());  // never busy-checked
  c.Abort();
  EXPECT_FALSE(c.Busy());
}

TEST(CallEngine, CapturesToFilesWhileBusyRaiseAndLeaveTheFilesAlone) {
  TestServer server;
  TTestComponent c(server.Url("/slow"));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("virelo-capture-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string request = (folder / "request.xml").string(), response = (folder / "response.xml").string();
  for (const std::string& file : {request, response}) std::ofstream(file, std::ios::binary) << "earlier capture";
  ASSERT_TRUE(c.Start());
  EXPECT_THROW(c.XMLRequestToFile(request, true, "UTF-8", false), EeBayBusy);
  EXPECT_THROW(c.XMLResponseToFile(response, true, "UTF-8", false), EeBayBusy);
  c.Abort();
  for (const std::string& file : {request, response}) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier capture") << file;
  }
  std::filesystem::remove_all(folder);
}

TEST(CallEngine, AbortDuringSlowBodyEndsPromptlyWithOnlyOnError) {
  TestServer server;
  TTestComponent c(server.Url("/slow"));
  Events events;
  events.Attach(c);
  ASSERT_TRUE(c.Start());
  std::this_thread::sleep_for(200ms);  // the body is trickling now
  const auto before = std::chrono::steady_clock::now();
  c.Abort();
  const auto took = std::chrono::steady_clock::now() - before;
  EXPECT_LT(took, 3s);  // the body would take five seconds; a loose bound, not a benchmark
  EXPECT_FALSE(c.Busy());
  EXPECT_EQ(events.Error, 1);  // delivered inside Abort
  EXPECT_EQ(events.Success, 0);
  EXPECT_EQ(events.LastError.EType, xekAborted);
  EXPECT_EQ(events.LastError.ECode, "1");
  EXPECT_EQ(events.LastError.EStr, "Operation Aborted");
  XenoWaitForCompletions(50ms);
  EXPECT_EQ(events.Success + events.Error, 1);
  EXPECT_EQ(server.Requests, 1);
}

TEST(CallEngine, AbortWhileIdleChangesNothing) {
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  Events events;
  events.Attach(c);
  c.Abort();
  EXPECT_FALSE(c.Busy());
  EXPECT_TRUE(c.Call());
  c.Abort();
  EXPECT_EQ(events.Success + events.Error, 0);  // Call raises no events
  EXPECT_EQ(c.Error().EType, xekNone);
}

TEST(CallEngine, StartAgainFromInsideOnSuccess) {
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  int successes = 0;
  c.SetOnSuccess([&](TeBay& s) {
    if (++successes < 3) {
      EXPECT_TRUE(s.Start());
    }
  });
  ASSERT_TRUE(c.Start());
  PumpUntil([&] { return successes == 3 && !c.Busy(); });
  EXPECT_EQ(successes, 3);
  EXPECT_EQ(server.Requests, 3);
}

TEST(CallEngine, EventsInTheWorkerThreadWhenAsked) {
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  Events events;
  events.Attach(c);
  c.SetEventMode(emInCurrentThread);
  ASSERT_TRUE(c.Start());
  for (int i = 0; i < 500 && c.Busy(); ++i) std::this_thread::sleep_for(10ms);
  for (int i = 0; i < 100 && events.Success == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(events.Success, 1);
  EXPECT_EQ(events.Thread, c.LastCallThread);
  EXPECT_FALSE(events.BusyInHandler);
  EXPECT_EQ(XenoDrainCompletions(), 0u);
}

TEST(CallEngine, InvalidSessionSendsNothingAndReportsTheError) {
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  Events events;
  events.Attach(c);
  c.Session()->SetAppID("");
  ASSERT_TRUE(c.Start());
  PumpUntil([&] { return events.Error > 0; });
  EXPECT_EQ(events.LastError.EStr, "EBAY Session is NOT valid");
  EXPECT_EQ(events.LastError.EType, xekKit);
  EXPECT_EQ(server.Requests, 0);
}

TEST(CallEngine, MissingRequestOrResponseObject) {
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  c.Clear();
  EXPECT_FALSE(c.Call());
  EXPECT_EQ(c.Error().EStr, "eBay.SRequest is NIL");
  EXPECT_EQ(server.Requests, 0);
}

TEST(CallEngine, DestroyingDuringACallWaitsAndRaisesNoEvent) {
  TestServer server;
  Events events;
  {
    TTestComponent c(server.Url("/slow"));
    events.Attach(c);
    ASSERT_TRUE(c.Start());
    std::this_thread::sleep_for(100ms);
  }
  XenoWaitForCompletions(50ms);
  EXPECT_EQ(events.Success + events.Error, 0);
  EXPECT_EQ(TeBay::BusyCount(), 0);
}

TEST(CallEngine, IdentifiersAndVersions) {
  const std::string a = TeBay::getUniqueID(), b = TeBay::getUniqueID();
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}"))) << a;
  EXPECT_NE(a, b);
  EXPECT_TRUE(std::regex_match(TeBay::getUUID(false), std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")));
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  EXPECT_EQ(c.Version(), "4.53.1.0");
}

}  // namespace
