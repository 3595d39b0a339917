// Names as the disk holds them, on the screen beside the 8.3 names DOS gives the program.
#include "tui/disk_names.h"

#include "util/cp437.h"
#include "util/text_helpers.h"

namespace {

constexpr char CutMark = static_cast<char>(0xAF);  // "»" in code page 437

}  // namespace

std::string ScreenDiskName(const std::string& shortName, const std::string& diskName, int width) {
  std::string upperShort = shortName;
  std::string upperDisk = diskName;
  UpperCaseText(upperShort);
  UpperCaseText(upperDisk);
  if (diskName.empty() || width <= 0 || upperShort == upperDisk) return "";
  std::string shown = Utf8ToCp437(diskName);
  if (static_cast<int>(shown.size()) > width) {
    shown.resize(static_cast<std::size_t>(width - 1));
    shown += CutMark;
  }
  return shown;
}
