// The files this process holds open.
#include "support/open_files.h"

#include <filesystem>
#include <iterator>

int OpenFiles() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}
