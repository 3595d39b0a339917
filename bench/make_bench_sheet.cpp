// Writes the benchmark worksheets for bench/compare_peers.sh: the full sheet (of varied or of
// 17-digit doubles), or an archive.
#include <iostream>
#include <string>

#include "bench_sheet.h"

constexpr int ArchiveSheets = 100;

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--archive") {
    for (int i = 0; i < ArchiveSheets; ++i) {
      std::string path = std::string(argv[2]) + "/SHEET" + std::to_string(i) + ".WKS";
      if (!SmallSheet(i).WriteTo(path)) {
        std::cerr << "make_bench_sheet: cannot write " << path << "\n";
        return 1;
      }
    }
    return 0;
  }
  bool exact = argc == 3 && std::string(argv[1]) == "--exact";
  if (argc != 2 && !exact) {
    std::cerr << "usage: make_bench_sheet FILE.WKS | make_bench_sheet --exact FILE.WKS |"
                 " make_bench_sheet --archive FOLDER\n";
    return 64;
  }
  const char* path = argv[argc - 1];
  if (!(exact ? ExactNumericSheet() : FullNumericSheet()).WriteTo(path)) {
    std::cerr << "make_bench_sheet: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
