/*
 * Sets the glibc heap thresholds once per process so that large freed blocks stay for reuse, and
 * trims them on request.
 */
#include "platform/heap_tuning.h"

#include <malloc.h>

#include <mutex>

namespace platform {

void KeepFreedMemoryForReuse() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  });
}

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace platform
