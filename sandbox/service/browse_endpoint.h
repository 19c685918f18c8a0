// GET /buy/browse/v1/item_summary/search: the Browse API's search over the same catalogue, engine
// and filters as findItemsAdvanced, for callers with an application access token of the sandbox.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>

#include "sandbox/catalogue.h"
#include "sandbox/service/answer.h"
#include "sandbox/service/match_cache.h"
#include "sandbox/service/fault_settings.h"
#include "sandbox/service/token_issuer.h"

namespace sandbox {

inline constexpr const char* kBrowseSearchPath = "/buy/browse/v1/item_summary/search";

class BrowseEndpoint {
 public:
  // `totalSkew` is added to the "total" of every answer (never below 0): eBay's total is an
  // estimate, and a client must page by "next", which follows the listings actually there.
  BrowseEndpoint(const Catalogue& catalogue, const TokenIssuer& tokens, int64_t totalSkew = 0)
      : catalogue_(catalogue), tokens_(tokens), totalSkew_(totalSkew) {}

  // baseUrl: where the answer's page, item and picture addresses point ("http://host:port").
  // An injected failure answers with its error id in eBay's error shape, an injected warning adds
  // it to the answer's warnings.
  Answer Serve(const httplib::Request& request, const AckFault& fault, const std::string& baseUrl, UtcMillis now);

  // Requests that reached the endpoint, answered or refused.
  long long RequestCount() const { return requests_; }

 private:
  const Catalogue& catalogue_;
  const TokenIssuer& tokens_;
  int64_t totalSkew_ = 0;
  MatchCache matches_;
  std::atomic<long long> requests_{0};
};

}  // namespace sandbox
