// POST /services/search/FindingService/v1: findItemsAdvanced over the catalogue of the request's
// marketplace.
#pragma once

#include <httplib.h>

#include <string>

#include "sandbox/catalogue.h"
#include "sandbox/service/answer.h"
#include "sandbox/service/credentials.h"
#include "sandbox/service/fault_settings.h"
#include "sandbox/service/match_cache.h"

namespace sandbox {

inline constexpr const char* kFindingPath = "/services/search/FindingService/v1";

class FindingEndpoint {
 public:
  FindingEndpoint(const Catalogue& catalogue, const SandboxCredentials& credentials)
      : catalogue_(catalogue), credentials_(credentials) {}

  // pictureBase: where the answer's gallery addresses point ("http://host:port").
  // The pages of one search cut one list of matches, found by its first request.
  Answer Serve(const httplib::Request& request, const AckFault& fault, const std::string& pictureBase,
               UtcMillis now);

 private:
  MatchCache matches_;
  const Catalogue& catalogue_;
  const SandboxCredentials& credentials_;
};

}  // namespace sandbox
