// Every genuine eBay document of the fixtures, served over HTTP and read by the Finding or Trading
// component as the response of its call, must read exactly as ebaykit-dump reads the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ebaykit/ebay_finding.h"
#include "ebaykit/ebay_trading.h"
#include "ebaykit/xeno_debug.h"
#include "ebaykit/xeno_dump.h"
#include "genuine_files.h"
#include "http_stub.h"

namespace {

// A file that cannot be opened simply yields an empty string, with no failure recorded.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs ebaykit-dump with stderr discarded and splits stdout at '\n'. Text after the last newline
// is dropped, and a failed popen gives no lines, which the caller's ASSERT then catches.
std::vector<std::string> DumpOfFile(const std::string& family, const std::string& call, const std::string& file) {
  const std::string command = kDumpBinary + " " + family + " " + call + " '" + file + "' 2>/dev/null";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  pclose(pipe);
  return lines;
}

// Serves one body at the Finding and the Trading path.
class FixtureServer {
 public:
  // Both routes answer every POST with the same body, so one server serves whichever family calls
  // it. FStub is declared after FBody, so it is destroyed first and its handler never reads a
  // destroyed body.
  explicit FixtureServer(std::string body) : FBody(std::move(body)) {
    auto answer = [this](const httplib::Request&, httplib::Response& res) { res.set_content(FBody, "text/xml"); };
    FStub.Post("/services/search/FindingService/v1", answer);
    FStub.Post("/ws/api.dll", answer);
    FStub.Start();
  }
  std::string Base() const { return FStub.Base(); }

 private:
  std::string FBody;
  THttpStub FStub;
};

// Points all three service URLs at the stub, so every request of the call reaches it.
void Configure(TeBaySession& s, const std::string& base) {
  s.SetAppID("APP");
  s.SetDevID("DEV");
  s.SetCertID("CERT");
  s.SetToken("TOKEN");
  s.SetFindingUrl(base + "/services/search/FindingService/v1");
  s.SetTradingUrl(base + "/ws/api.dll");
  s.SetEPSURL(base + "/ws/eBayISAPI.dll?EpsBasicApp");
}

// Reads the body through the component of its family as the response of `call`.
std::vector<std::string> DumpThroughComponent(const std::string& family, const std::string& call,
                                              const std::string& body) {
  FixtureServer server(body);
  const bool finding = family == "finding";
  std::unique_ptr<TeBay> component;
  if (finding) component = std::make_unique<TeBayFinding>();
  else component = std::make_unique<TeBayTrading>();
  Configure(*component->Session(), server.Base());
  const TXenoDumpFamily dumpFamily = finding ? TXenoDumpFamily::Finding : TXenoDumpFamily::Trading;
  std::string responseClass = XenoResponseClassName(dumpFamily, call);
  std::string requestClass = responseClass;
  // Replaces the last "Response" (8 characters) with "Request". For example,
  // TeBayT_GetItemResponse becomes TeBayT_GetItemRequest.
  requestClass.replace(requestClass.rfind("Response"), 8, "Request");
  const TXenoTypeInfo* request = TXWSDLClass::FindClass(requestClass);
  const TXenoTypeInfo* response = TXWSDLClass::FindClass(responseClass);
  // Returns a one-line result that cannot match the program's dump, so the comparison fails and
  // names the call.
  if (!request || !response) return {"no classes for " + call};
  component->EnsureCallObjects(*request, *response);
  component->Call();  // failure documents end in OnError, but are read all the same
  // Response() is reached through the concrete component type, and both results are viewed as the
  // common base for dumping.
  const TXWSDLClass* read = finding ? static_cast<TXWSDLClass*>(static_cast<TeBayFinding&>(*component).Response())
                                    : static_cast<TXWSDLClass*>(static_cast<TeBayTrading&>(*component).Response());
  return XenoDumpLines(*read);
}

TEST(GenuineDocumentsThroughComponents, ReadAsEbaykitDumpReadsThem) {
  // Silences the undeclared-element diagnostics for the whole loop; the previous sink is restored
  // at the end.
  const TXenoDebugSink previous = XenoSetDebugSink([](std::string_view) {});
  int documents = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".xml") continue;
    // Fixture names follow family-call-rest; for example,
    // trading-GetItem-response-sandbox-item-sku.xml gives the family trading and the call GetItem.
    const size_t dash1 = name.find('-'), dash2 = name.find('-', dash1 + 1);
    const std::string family = name.substr(0, dash1), call = name.substr(dash1 + 1, dash2 - dash1 - 1);
    SCOPED_TRACE(name);
    const std::vector<std::string> expected = DumpOfFile(family, call, entry.path().string());
    // An empty expectation means the program failed on this file, so the comparison would say
    // nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(DumpThroughComponent(family, call, ReadFile(entry.path().string())), expected);
    ++documents;
  }
  // Guards against an empty or wrongly located fixture directory passing without checking
  // anything.
  EXPECT_GT(documents, 0);
  XenoSetDebugSink(previous);
}

}  // namespace
