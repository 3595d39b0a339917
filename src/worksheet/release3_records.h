// The records of 1-2-3 release 3 and later files (WK3, WK4, .123): every sheet's cells,
// names, column widths, notes and formulas, as the workbook takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "worksheet/worksheet_records.h"

// Walks the records of a file whose first record is the 26-byte BOF, up to its first EOF
// (what follows, the formatting and the directory of later releases, is not read). Every
// read stays within the bytes; a damaged file gives the cells before the damage, and
// Problem says why the walk stopped. A password-protected file gives only its Refusal.
WorksheetRecords WalkRelease3Records(const std::vector<uint8_t>& bytes);

// "A", "B" ... "Z", "AA" ... "IV": the name of sheet index where the file gives none.
std::string DefaultSheetName(int index);

inline constexpr const char* RefusalPassword =
    "Not a 1-2-3 worksheet (a password-protected 1-2-3 file)";
