// Sheet names a workbook accepts, and the formulas that refer to cells of a named sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Hands out sheet names: each at most 31 characters, without any of []:*?/\ or an
// apostrophe (each becomes "_"), never empty, and unique without regard to case
// (a repeated name gets " (2)", " (3)" ...).
class SheetNames {
 public:
  std::string Take(const std::string& wanted);  // wanted in UTF-8

 private:
  bool IsTaken(const std::string& name) const;
  std::vector<std::string> taken_;  // folded to lower case
};

// "=SALES!$C$5", the sheet quoted when its name needs it ("='Q1 SALES'!$C$5").
std::string CellFormula(const std::string& sheet, int row, int column);
// "=SALES!$B$1:$B$5"; a one-cell range as CellFormula.
std::string RangeFormula(const std::string& sheet, int firstRow, int firstColumn, int lastRow,
                         int lastColumn);

// "SALES!", or "'Q1 SALES'!" where the name needs quotes: what goes before a reference to
// another sheet; sheets "FIRST:LAST" for a range across sheets, each name quoted on its own.
std::string SheetReferencePrefix(const std::string& sheets);
