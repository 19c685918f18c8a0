#include "ebay_http.h"

#include <stdexcept>

#include "ebaykit/ebay_curl_http_layer.h"

namespace {

// The built-in transport is registered on first use of the settings, so that it is available even
// when nothing else refers to its object file in the static library.
void RegisterBuiltInLayerClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto create = [] { return std::unique_ptr<TeBayHTTPLayer>(new TeBayCurlHTTPLayer()); };
    RegisterHTTPLayerClass(TeBayHTTP::DefaultLayerClassName, create);
    RegisterHTTPLayerClass(TeBayHTTP::WinInetLayerClassName, create);
  });
}

}  // namespace

TeBayHTTP::TeBayHTTP() { RegisterBuiltInLayerClasses(); }

void TeBayHTTP::SetLayerClassName(const std::string& name) {
  if (!FindHTTPLayerClass(name)) throw std::runtime_error("Invalid HTTPLayer Class...");
  FLayerClassName.Set(name);
}

std::unique_ptr<TeBayHTTPLayer> TeBayHTTP::CreateLayer() const {
  const std::string name = LayerClassName();
  THTTPLayerFactory factory = FindHTTPLayerClass(name);
  if (!factory) throw std::runtime_error("Invalid HTTPLayer Class...");
  return factory();
}
