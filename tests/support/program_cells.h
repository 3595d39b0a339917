// The program's cell store against the records of the walk that loaded it.
#pragma once

#include <string>

#include "worksheet/worksheet_records.h"

// "" when the cell store holds exactly the cells of records as the program keeps them (its
// 6-byte reals, a value no Real48 holds as a cell that is not numeric, labels cut to 240
// characters), beside the placeholders of graph range corners; else the first difference.
std::string ProgramCellsDisagreement(const WorksheetRecords& records);
