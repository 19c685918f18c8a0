#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

#include "ebaykit/ebay.h"
#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/xeno_completion_queue.h"
#include "http_stub.h"

namespace {

using namespace std::chrono_literals;

// A loopback server: /ok answers at once, /slow trickles its body for five seconds and counts the
// bodies it sent to the end.
class TestServer {
 public:
  TestServer() {
    FStub.Post("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++Requests;
      res.set_content("<r>ok</r>", "text/xml");
    });
    FStub.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++Requests;
      res.set_chunked_content_provider("text/xml", [this](size_t, httplib::DataSink& sink) {
        int sent = 0;
        for (; sent < 100 && sink.is_writable(); ++sent) {
          sink.write("<", 1);
          std::this_thread::sleep_for(50ms);
        }
        if (sent == 100) ++WholeBodies;
        sink.done();
        return true;
      });
    });
    FStub.Start();
  }
  std::string Url(const char* path) const { return FStub.Url(path); }
  std::atomic<int> Requests{0};
  std::atomic<int> WholeBodies{0};

 private:
  THttpStub FStub;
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
  c.Abort();
  // The abort did not wait for the body: the server never got to send it to the end. (How long
  // an abort takes is measured in bench/ebaykit/http_bench.cpp.)
  EXPECT_EQ(server.WholeBodies, 0);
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

// True when `text` has the shape of `pattern`, where each 'x' stands for a lowercase hex digit.
bool HasShape(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool hex = (text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f');
    if (pattern[i] == 'x' ? !hex : text[i] != pattern[i]) return false;
  }
  return true;
}

TEST(CallEngine, IdentifiersAndVersions) {
  const std::string a = TeBay::getUniqueID(), b = TeBay::getUniqueID();
  EXPECT_TRUE(HasShape(a, std::string(32, 'x'))) << a;
  EXPECT_NE(a, b);
  const std::string uuid = TeBay::getUUID(false);
  EXPECT_TRUE(HasShape(uuid, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx")) << uuid;
  TestServer server;
  TTestComponent c(server.Url("/ok"));
  EXPECT_EQ(c.Version(), "4.53.1.0");
}

}  // namespace
