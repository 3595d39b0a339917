// The first records of every worksheet family the program refuses, for the tests of each
// command and of the writers that refuse them.
#pragma once

#include <string>
#include <vector>

#include "support/wks_builder.h"

struct RefusedFamily {
  const char* File;                // a file name of the family ("BOOK.WK3")
  WksBuilder Start;                // its first record; the test adds the rest
  const char* Kind;                // as the refusal names it: "Not a 1-2-3 worksheet (KIND)"
  bool ReadByTheWorkbook = false;  // a later release's workbook: wks2xlsx and --cells read it
};

// Every family read by no part of the program but the Works spreadsheet, which has tests
// of its own.
std::vector<RefusedFamily> RefusedFamilies();
// Those of them that the workbook and --cells refuse too.
std::vector<RefusedFamily> FamiliesNoCommandReads();

// "Not a 1-2-3 worksheet (KIND)": what every command and writer says of the family.
inline std::string RefusalText(const RefusedFamily& family) {
  return std::string("Not a 1-2-3 worksheet (") + family.Kind + ")";
}
