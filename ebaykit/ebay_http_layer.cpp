/*
 * Keeps a process-wide table of transport factories keyed by the lower-case name, so lookups
 * ignore case and a second registration under any spelling replaces the first; both calls hold the
 * table's lock.
 */
#include "ebay_http_layer.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "ebaykit/text_util.h"

namespace {

struct THTTPLayerRegistry {
  std::mutex Lock;
  std::map<std::string, THTTPLayerFactory> Factories;  // keyed by the lower-case name
};

// A function-local static is built on first use, so a registration made from another file's static
// initializer finds the table ready.
THTTPLayerRegistry& Registry() {
  static THTTPLayerRegistry registry;
  return registry;
}

}  // namespace

void RegisterHTTPLayerClass(const std::string& name, THTTPLayerFactory factory) {
  if (!factory) throw std::invalid_argument("HTTP layer class without factory: " + name);
  THTTPLayerRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  registry.Factories[xeno::LowerCase(name)] = std::move(factory);
}

THTTPLayerFactory FindHTTPLayerClass(const std::string& name) {
  THTTPLayerRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  auto found = registry.Factories.find(xeno::LowerCase(name));
  // Returns a copy of the factory, so the caller runs it without holding the lock.
  return found == registry.Factories.end() ? THTTPLayerFactory() : found->second;
}
