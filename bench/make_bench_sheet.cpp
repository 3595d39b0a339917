// Writes the benchmark worksheet to the path given, for the comparison with other readers.
#include <iostream>

#include "bench_sheet.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_bench_sheet FILE.WKS\n";
    return 64;
  }
  if (!FullNumericSheet().WriteTo(argv[1])) {
    std::cerr << "make_bench_sheet: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
