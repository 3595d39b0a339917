// Workbooks of small worksheets for the tests: loaded by the program's reader, then written.
#pragma once

#include <string>
#include <vector>

#include "support/wks_builder.h"
#include "workbook/workbook_writer.h"

// Loads sheet in a clean machine and writes its workbook to path, the first sheet named
// sheetName.
WorkbookReport WriteWorkbookForTest(const WksBuilder& sheet, const std::string& path,
                                    const std::string& sheetName = "TEST");

// What another reader finds in a workbook: one line per fact (tests/workbook/read_workbook.py),
// or empty with the reason in error when it cannot be run.
std::vector<std::string> ReadWorkbookFacts(const std::string& path, std::string& error);

// The values of the first sheet, one cell a line, "B2 n 4.5" (tests/workbook/recalc_values.py);
// withFormulas adds "B2 f =A1*2" and "B2 comment TEXT" lines.
std::vector<std::string> ReadSheetValues(const std::string& path, bool withFormulas,
                                         std::string& error);

// The values of every sheet, one cell a line, "SALES!B2 n 4.5" (tests/workbook/read_sheets.py);
// withFormulas adds formula, comment and column width lines.
std::vector<std::string> ReadEverySheet(const std::string& path, bool withFormulas,
                                        std::string& error);

// The cells of the worksheet at path that gnumeric's and LibreOffice's own imports agree on
// (tests/workbook/peer_cells.py, its working files in folder), "1!B2 n 4.5" with the sheet's
// index; empty, with the reason in error, when it cannot be run.
std::vector<std::string> PeerCells(const std::string& path, const std::string& folder,
                                   std::string& error);

// True when gnumeric's ssconvert, or LibreOffice's soffice, is there.
bool HasGnumeric();
bool HasLibreOffice();

// The first sheet's rows as gnumeric shows them, through each cell's number format: one line
// a row, its cells joined by ";" (none when gnumeric fails).
std::vector<std::string> ShownByGnumeric(const std::string& path);

// The workbook at path recalculated by gnumeric (ssconvert --recalc) into a file beside it:
// that file's path, or empty when it fails.
std::string RecalculateWithGnumeric(const std::string& path);

// The workbook at path read by gnumeric and written again as XLSX beside it, its values as
// gnumeric read them (cached values kept): that file's path, or empty when it fails.
std::string ConvertWithGnumeric(const std::string& path);

// The numbers and texts of the first sheet as a running LibreOffice read them, in the lines
// of ReadSheetValues ("B2 n 4.5"; tests/workbook/libreoffice_values.py); its own files hold
// 15 digits only. Empty, with the reason in error, when it cannot be run.
std::vector<std::string> ReadSheetValuesWithLibreOffice(const std::string& path,
                                                        std::string& error);

// The workbook at path opened by LibreOffice, recalculated and saved as XLSX in folder:
// the path of that file, or empty when it fails. LibreOffice keeps a workbook's cached
// values unless told to recalculate on load: a profile of the call's own tells it to, always.
std::string ConvertWithLibreOfficeRecalculating(const std::string& path, const std::string& folder);

// True when python3 with openpyxl is there to read workbooks back.
bool HasWorkbookReader();
