// virelo-sandbox as a library: an eBay-compatible HTTP service on a local port, serving Finding
// findItemsAdvanced, the Browse API's item_summary/search with its OAuth token endpoint, the
// Taxonomy API's default tree id and category tree, Trading GetCategories, the picture service, gallery pictures and the update file, with faults on demand.
// Tests start it in-process on port 0.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sandbox/catalogue.h"
#include "sandbox/service/answer.h"
#include "sandbox/service/browse_endpoint.h"
#include "sandbox/service/finding_endpoint.h"
#include "sandbox/service/picture_uploads.h"
#include "sandbox/service/service_options.h"
#include "sandbox/service/taxonomy_endpoint.h"
#include "sandbox/service/token_endpoint.h"
#include "sandbox/service/token_issuer.h"
#include "sandbox/service/trading_endpoint.h"

namespace sandbox {

class SandboxService {
 public:
  explicit SandboxService(ServiceOptions options);
  ~SandboxService();
  SandboxService(const SandboxService&) = delete;
  SandboxService& operator=(const SandboxService&) = delete;

  // Binds the address and serves on the service's threads until Stop. Throws std::runtime_error
  // when the address cannot be bound.
  void Start();
  void Stop();

  int Port() const { return port_; }
  // "http://127.0.0.1:8080"
  std::string BaseUrl() const;

  // Faults for every later request; the count of FailEvery starts again.
  void SetFaults(const FaultSettings& faults);
  FaultSettings Faults() const;

  // Counters of the Browse API's endpoints since the start, also served as JSON at kStatsPath.
  long long TokenRequests() const { return token_.RequestCount(); }
  long long TokensIssued() const { return tokens_.IssuedCount(); }
  long long BrowseRequests() const { return browse_.RequestCount(); }
  // Every access token issued so far is refused from now on, as if eBay had withdrawn it.
  void RevokeTokens() { tokens_.RevokeAll(); }

  const Catalogue& Data() const { return catalogue_; }
  // Listings with these titles, started now on the marketplace (Global ID); their item numbers.
  // Also served to tests as POST kListingsPath?marketplace=EBAY-DE with one title per line.
  std::vector<std::string> AddListings(const std::string& globalId, const std::vector<std::string>& titles);
  const ServiceOptions& Options() const { return options_; }

  // The document of the last findItemsAdvanced request that arrived (empty before the first), so
  // that a test can check what the client asked for.
  std::string LastFindingRequest() const;

 private:
  using Producer = std::function<Answer(const httplib::Request&, const FaultSettings&)>;

  void Route();
  // Applies the request's faults around `produce` and sends the answer.
  void Handle(const httplib::Request& request, httplib::Response& response, const Producer& produce);
  // The service's faults with the request's X-Sandbox-Fault on top; false for an unreadable one.
  bool FaultsFor(const httplib::Request& request, FaultSettings& faults, std::string& problem);
  // The HTTP status of a failing request, 0 when the request is answered normally.
  int FailureStatus(const FaultSettings& faults);
  std::string PictureBase(const httplib::Request& request) const;
  Answer Stats() const;
  Answer AddListingsAnswer(const httplib::Request& request);

  Answer UploadPicture(const httplib::Request& request);
  Answer UploadedPicture(const httplib::Request& request) const;

  ServiceOptions options_;
  UtcMillis started_;
  Catalogue catalogue_;
  FindingEndpoint finding_;
  TradingEndpoint trading_;
  TokenIssuer tokens_;
  TokenEndpoint token_;
  BrowseEndpoint browse_;
  TaxonomyEndpoint taxonomy_;
  PictureUploads uploads_;
  httplib::Server server_;
  std::thread listener_;
  int port_ = 0;

  mutable std::mutex faultsMutex_;
  FaultSettings faults_;
  std::atomic<long long> requests_{0};  // since the faults were set

  mutable std::mutex lastFindingMutex_;
  std::string lastFinding_;
};

inline constexpr const char* kStatsPath = "/sandbox/stats";
// A test's request: new listings with the given titles, now.
inline constexpr const char* kListingsPath = "/sandbox/listings";

// Milliseconds since 1970 on the system clock.
UtcMillis NowMillis();

}  // namespace sandbox
