// The abort flag of a call: set by the owning thread, polled by the worker while it writes, sends
// and reads. Operations take a pointer that may be null (no abort possible).
#pragma once

#include <atomic>

using TXenoAbortFlag = std::atomic<bool>;

inline bool XenoAborted(const TXenoAbortFlag* flag) {
  return flag && flag->load(std::memory_order_acquire);
}
