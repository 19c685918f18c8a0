#include "xeno_allocator.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define XENO_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XENO_HEAP_ONLY 1
#endif
#endif

#ifdef XENO_HEAP_ONLY
// Under AddressSanitizer every block goes through the heap, so that misuse of a freed object is
// still caught.
void* XenoAllocate(size_t size) { return ::operator new(size); }
void XenoFree(void* block, size_t) noexcept { ::operator delete(block); }
#else
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = 24;            // blocks up to 384 bytes are pooled
constexpr size_t kMaxKeptPerClass = 1 << 13;  // beyond this, freed blocks go back to the heap

struct FreeBlock {
  FreeBlock* Next;
};

// Set once the thread's pool is gone: objects freed later in the thread's life (by static
// destructors of the main thread, say) go straight back to the heap.
thread_local bool tPoolGone = false;

// The freed blocks of one thread, by size class; given back to the heap when the thread ends.
struct ThreadPool {
  FreeBlock* Heads[kClasses] = {};
  size_t Kept[kClasses] = {};
  ~ThreadPool() {
    tPoolGone = true;
    for (size_t c = 0; c < kClasses; ++c) {
      while (FreeBlock* b = Heads[c]) {
        Heads[c] = b->Next;
        ::operator delete(b);
      }
    }
  }
};

ThreadPool& Pool() {
  thread_local ThreadPool pool;
  return pool;
}

size_t SizeClass(size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* XenoAllocate(size_t size) {
  const size_t c = SizeClass(size);
  if (c == 0 || c >= kClasses || tPoolGone) return ::operator new(c * kGranule);
  ThreadPool& pool = Pool();
  if (FreeBlock* b = pool.Heads[c]) {
    pool.Heads[c] = b->Next;
    --pool.Kept[c];
    return b;
  }
  return ::operator new(c * kGranule);
}

void XenoFree(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = SizeClass(size);
  if (c == 0 || c >= kClasses || tPoolGone) return ::operator delete(block);
  ThreadPool& pool = Pool();
  if (pool.Kept[c] >= kMaxKeptPerClass) return ::operator delete(block);
  auto* b = static_cast<FreeBlock*>(block);
  b->Next = pool.Heads[c];
  pool.Heads[c] = b;
  ++pool.Kept[c];
}
#endif
