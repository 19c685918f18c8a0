// Memory for the objects of request and response trees. A page of results builds and frees
// thousands of small objects; each thread keeps the freed blocks of every small size and hands
// them out again, so that steady reading costs no trips through the general heap.
#pragma once

#include <cstddef>

void* XenoAllocate(size_t size);
void XenoFree(void* block, size_t size) noexcept;
