// The first records of every worksheet family the program refuses.
#include "support/refused_families.h"

std::vector<RefusedFamily> RefusedFamilies() {
  return {
      {"BOOK.WK3", WksBuilder().WorkbookBof(0x1000), "a 1-2-3 release 3 workbook", true},
      {"BOOK.WK4", WksBuilder().WorkbookBof(0x1002), "a 1-2-3 release 4 or 5 workbook", true},
      {"BOOK.123", WksBuilder().WorkbookBof(0x1003), "a 1-2-3 97 or later workbook", true},
      {"BOOK.FM3", WksBuilder().WorkbookBof(0x8007), "a 1-2-3 release 3 format file"},
      {"BOOK.FMT", WksBuilder().Bof(0x8006), "a 1-2-3 release 2 format file"},
      {"BOOK.WB1", WksBuilder().Bof(0x1001), "a Quattro Pro for Windows notebook"},
      {"BOOK.WB2", WksBuilder().Bof(0x1002), "a Quattro Pro for Windows notebook"},
      {"BOOK.WDB", WksBuilder().Raw(0x5420, {0, 0}), "a Works database"},
      {"BOOK.QPW", WksBuilder().RawBytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}),
       "an OLE2 compound file (Quattro Pro 9 or later)"},
  };
}

std::vector<RefusedFamily> FamiliesNoCommandReads() {
  std::vector<RefusedFamily> families;
  for (const RefusedFamily& family : RefusedFamilies()) {
    if (!family.ReadByTheWorkbook) families.push_back(family);
  }
  return families;
}
