/*
 * Sends diagnostic lines to one process-wide sink, or to standard error with a trailing line feed
 * when no sink is set.
 */
#include "xeno_debug.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {

std::mutex& SinkLock() {
  static std::mutex lock;
  return lock;
}

TXenoDebugSink& Sink() {
  static TXenoDebugSink sink;
  return sink;
}

}  // namespace

void XenoDebugOutput(std::string_view line) {
  // The sink runs under the lock, so lines from different threads never interleave, and a sink
  // must not call back into these functions.
  std::lock_guard lock(SinkLock());
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TXenoDebugSink XenoSetDebugSink(TXenoDebugSink sink) {
  std::lock_guard lock(SinkLock());
  TXenoDebugSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}
