// POST /ws/api.dll: the Trading call GetCategories over the catalogue's category tree.
#pragma once

#include <httplib.h>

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
  const CategoryTree& tree_;
  const SandboxCredentials& credentials_;
};

}  // namespace sandbox
