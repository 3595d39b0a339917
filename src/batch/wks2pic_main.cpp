// The batch command: worksheets into PIC files from scripts.
#include <iostream>

#include "batch/interruption.h"
#include "batch/wks2pic.h"

int main(int argc, char** argv) {
  batch::EndAtOnceOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  return batch::RunWks2Pic(args, std::cout, std::cerr);
}
