// The batch command: worksheets into XLSX workbooks from scripts.
#include <iostream>

#include "batch/interruption.h"
#include "batch/wks2xlsx.h"

int main(int argc, char** argv) {
  batch::EndAtOnceOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  return batch::RunWks2Xlsx(args, std::cout, std::cerr);
}
