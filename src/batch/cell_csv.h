// The loaded cells as CSV: cell name, kind and value as loaded, texts in UTF-8.
#pragma once

#include <ostream>
#include <string>

#include "worksheet/cell_store.h"

namespace batch {

// One CSV field: quoted (with doubled quotes inside) when it holds a comma, a quote, a line
// break or blanks at either end; as it is otherwise.
std::string CsvField(const std::string& text);

// "number", "integer", "label" or "blank" for the cell type codes of the store.
std::string CellKindName(uint8_t cellType);

// The value as loaded: the shortest text that reads back as the same double for numbers,
// the integer for integer cells, the label text (prefix included) in UTF-8, empty for blanks.
std::string CellValueText(const CellRec& cell);

// A header line "cell,kind,value", then one line per cell of the store, row by row.
void WriteCellsCsv(std::ostream& out);

}  // namespace batch
