// Files being written that an interrupted command must not leave behind.
#include "util/unfinished_files.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

namespace {

constexpr std::size_t Slots = 8;
constexpr std::size_t LongestPath = 4096;

// A slot's path is whole before it is marked in use, so a handler never reads half of one.
struct Slot {
  volatile std::sig_atomic_t InUse = 0;
  char Path[LongestPath] = {};
};

std::array<Slot, Slots> Table;

}  // namespace

void KeepUnfinishedFile(const std::string& path) {
  if (path.size() >= LongestPath) return;
  for (Slot& slot : Table) {
    if (slot.InUse != 0) continue;
    std::memcpy(slot.Path, path.c_str(), path.size() + 1);
    slot.InUse = 1;
    return;
  }
}

void ForgetUnfinishedFile(const std::string& path) {
  // One slot only: a file kept by two writers (a scratch file and the text written into it)
  // stays kept until both are done.
  for (Slot& slot : Table) {
    if (slot.InUse != 0 && path == slot.Path) {
      slot.InUse = 0;
      return;
    }
  }
}

void RemoveUnfinishedFiles() {
  for (Slot& slot : Table) {
    if (slot.InUse == 0) continue;
    ::unlink(slot.Path);
    slot.InUse = 0;
  }
}
