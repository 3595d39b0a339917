// The worksheet's cells as CSV: cell name, kind and the file's own value, texts in UTF-8.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "worksheet/worksheet_records.h"

namespace batch {

// One CSV field: quoted (with doubled quotes inside) when it holds a comma, a quote, a line
// break or blanks at either end; as it is otherwise.
std::string CsvField(const std::string& text);

// "blank", "integer", "number", "label" or "formula".
std::string_view CellKindName(SheetCellKind kind);

// The value as the file holds it: a number as the shortest text that reads back as the same
// double, "NA" or "ERR" for those values; an integer as itself; a label's text (prefix
// included) in UTF-8, a CR LF in it a line break; a formula's stored value, or the text of
// its STRING record; empty for blanks.
std::string CellValueText(const WorksheetRecords& records, const SheetCell& cell);

// A header line "cell,kind,value", then one line per cell, row by row, each address once
// (its last record).
void WriteCellsCsv(std::ostream& out, const WorksheetRecords& records);

}  // namespace batch
