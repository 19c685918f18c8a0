// The heap settings of a program that builds and frees large object trees again and again.
#pragma once

namespace platform {

// Keeps freed heap memory for the next use instead of handing it back to the system after every
// large free, and serves buffers of up to 32 MB from the heap. A page of results or a category
// tree is freed and built anew on every call; returning and faulting in the same memory each time
// cost more than the work itself. Applies to the whole process; safe to call more than once.
void KeepFreedMemoryForReuse();

// Hands the freed memory the heap keeps back to the system. A program that stays open for hours
// calls it when a piece of work is done (a search, a category refresh), so that it does not hold
// the peak of its last call for good.
void ReturnFreedMemory();

}  // namespace platform
