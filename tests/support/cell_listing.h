// wks2pic --cells and a workbook's first sheet as lines of one kind, to be compared.
#pragma once

#include <map>
#include <string>

// --cells as the workbook reader's "KIND VALUE" by cell name: a label without its alignment prefix,
// a number (integers and formula values too) as its shortest text, NA and ERR as the cached texts
// of the workbook's error formulas, a formula's text result as a text; line breaks as "\n". Blanks
// hold no value and are left out.
std::map<std::string, std::string> ListingAsWorkbookValues(const std::string& listing);

// The values of a workbook's first sheet the same way (openpyxl, tests/workbook/recalc_values.py);
// empty with the reason in error when it cannot be read.
std::map<std::string, std::string> WorkbookValues(const std::string& path, std::string& error);
