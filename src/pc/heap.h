// The heap: one arena with mark/release and a free-bytes figure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

using HeapPosition = uint32_t;

// Memory for size bytes, zeroed, or nullptr when it does not fit (nothing is allocated).
void* HeapAllocate(std::size_t size);
// Gives back the most recent allocations down to p; everything above p goes at once.
HeapPosition HeapMark();
void HeapRelease(HeapPosition p);
uint32_t HeapFreeBytes();
uint32_t HeapSize();
// Frees one block (a label text being replaced); only counted, the arena is released by mark.
void HeapFree(void* block, std::size_t size);

// A new, empty arena of bytes (rounded down to a multiple of 8); the old one is gone.
void ResetHeap(uint32_t bytes);

}  // namespace pc
