// POST /ws/api.dll: the Trading call GetCategories over the catalogue's category tree.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>

#include "sandbox/category_tree.h"
#include "sandbox/service/answer.h"
#include "sandbox/service/credentials.h"
#include "sandbox/service/fault_settings.h"

namespace sandbox {

inline constexpr const char* kTradingPath = "/ws/api.dll";

class TradingEndpoint {
 public:
  TradingEndpoint(const CategoryTree& tree, const SandboxCredentials& credentials)
      : tree_(tree), credentials_(credentials) {}

  Answer Serve(const httplib::Request& request, const AckFault& fault, UtcMillis now) const;

 private:
  // The whole tree's answer with the time `now`: written once through the kit's classes, then
  // copied with its time stamp renewed. Building the object tree of 40,000 categories for every
  // request, on whichever of the service's threads, left each thread's heap holding its peak.
  std::string WholeTreeAnswer(UtcMillis now) const;

  const CategoryTree& tree_;
  const SandboxCredentials& credentials_;
  mutable std::once_flag wholeTreeWritten_;
  mutable std::string wholeTree_;
};

}  // namespace sandbox
