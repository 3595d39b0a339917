// The heap: one fixed arena, bump allocation with mark/release, and a free list for single
// blocks given back.
#include "pc/heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pc {

namespace {

constexpr uint32_t HeapGranule = 8;  // every block starts and ends on an 8-byte boundary

struct FreeBlock {
  uint32_t Offset;  // from the start of the arena
  uint32_t Size;    // a multiple of HeapGranule
};

struct HeapState {
  uint8_t* Arena = nullptr;         // mapped once per reset; never moves until the next
  uint32_t Size = 0;                // bytes in the arena
  uint32_t Top = 0;                 // the bump position: everything below it is allocated
  uint32_t Touched = 0;             // highest Top since the reset: above it the arena is zero
  std::vector<FreeBlock> FreeList;  // blocks below Top given back by HeapFree
  uint32_t FreeListBytes = 0;       // their sizes summed: the free figure is asked per cell
};

HeapState Heap;

uint32_t RoundUp(std::size_t size) {
  const std::size_t rounded = (size + HeapGranule - 1) / HeapGranule * HeapGranule;
  return static_cast<uint32_t>(rounded == 0 ? HeapGranule : rounded);
}

void* TakeFromFreeList(uint32_t size) {
  for (std::size_t i = 0; i < Heap.FreeList.size(); ++i) {
    FreeBlock& block = Heap.FreeList[i];
    if (block.Size < size) continue;
    uint8_t* p = Heap.Arena + block.Offset;
    Heap.FreeListBytes -= size;
    if (block.Size == size) {
      Heap.FreeList.erase(Heap.FreeList.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      block.Offset += size;
      block.Size -= size;
    }
    return p;
  }
  return nullptr;
}

bool OverlapsFreeBlock(uint32_t offset, uint32_t size) {
  for (const FreeBlock& block : Heap.FreeList) {
    if (offset < block.Offset + block.Size && block.Offset < offset + size) return true;
  }
  return false;
}

// Bytes below the highest top since the reset may hold old blocks; above it the arena is
// still the host's fresh zero pages, and writing zeros there would only touch them early.
void ZeroReusedBytes(uint8_t* block, uint32_t offset, uint32_t size) {
  if (offset < Heap.Touched) std::memset(block, 0, std::min(size, Heap.Touched - offset));
}

}  // namespace

void ResetHeap(uint32_t bytes) {
  if (Heap.Arena != nullptr) ::munmap(Heap.Arena, Heap.Size);
  Heap = HeapState{};
  const uint32_t size = bytes / HeapGranule * HeapGranule;
  if (size == 0) return;
  // Fresh zero pages come lazily, so a large arena costs nothing until used. Large pages
  // where the host gives them: a full sheet's cells touch thousands of small ones, and each
  // first touch is a trap into the host that costs more than storing the cells.
  void* arena = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (arena == MAP_FAILED) return;
  ::madvise(arena, size, MADV_HUGEPAGE);
  Heap.Arena = static_cast<uint8_t*>(arena);
  Heap.Size = size;
}

void* HeapAllocate(std::size_t size) {
  // Also refuses every size on a missing arena, whose size is 0.
  if (size > Heap.Size) return nullptr;
  const uint32_t rounded = RoundUp(size);
  if (void* p = TakeFromFreeList(rounded)) {
    std::memset(p, 0, rounded);
    return p;
  }
  if (rounded > Heap.Size - Heap.Top) return nullptr;
  uint8_t* block = Heap.Arena + Heap.Top;
  ZeroReusedBytes(block, Heap.Top, rounded);
  Heap.Top += rounded;
  if (Heap.Top > Heap.Touched) Heap.Touched = Heap.Top;
  return block;
}

HeapPosition HeapMark() { return Heap.Top; }

void HeapRelease(HeapPosition p) {
  if (p > Heap.Top) return;  // a mark from above the current top names nothing allocated
  Heap.Top = p / HeapGranule * HeapGranule;
  std::vector<FreeBlock> kept;
  Heap.FreeListBytes = 0;
  for (const FreeBlock& block : Heap.FreeList) {
    if (block.Offset + block.Size > Heap.Top) continue;
    kept.push_back(block);
    Heap.FreeListBytes += block.Size;
  }
  Heap.FreeList = kept;
}

uint32_t HeapFreeBytes() { return Heap.Size - Heap.Top + Heap.FreeListBytes; }

uint32_t HeapSize() { return Heap.Size; }

void HeapFree(void* block, std::size_t size) {
  if (block == nullptr || Heap.Arena == nullptr) return;
  const uint8_t* p = static_cast<const uint8_t*>(block);
  // Only a block this arena handed out can be given back: inside it, on a granule, below
  // the top, and not already free.
  if (p < Heap.Arena || p >= Heap.Arena + Heap.Top) return;
  const uint32_t offset = static_cast<uint32_t>(p - Heap.Arena);
  if (offset % HeapGranule != 0 || size > Heap.Top - offset) return;
  const uint32_t rounded = RoundUp(size);
  if (rounded > Heap.Top - offset || OverlapsFreeBlock(offset, rounded)) return;
  // The block stays below Top: lowering Top here could take it under a mark recorded
  // since, and a later release to that mark would then cut a live block in two.
  Heap.FreeList.push_back(FreeBlock{offset, rounded});
  Heap.FreeListBytes += rounded;
}

}  // namespace pc
