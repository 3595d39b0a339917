// The worksheet record reader: a WKS file into the cell store and the graph table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "worksheet/record_walk.h"

extern uint8_t LoadCounter;      // records modulo 16, kept from one load to the next
extern std::string LoadProblem;  // why the last load stopped short of its EOF record, or empty
extern std::vector<std::string> LoadNotes;  // what the last load passed over, each said once
extern std::string LoadRefusal;             // why the last load refused its file's family, or empty

// LoadCounter 0, no LoadProblem and no LoadNotes, as at program start (tests).
void ResetRecordReader();

// Reads the file named by WorksheetPath (see the reader's preconditions).
void ReadWorksheet();

// Hands the records of the following loads to listener too, after the program took each
// (a batch command collects what the program does not keep); nullptr for none.
void ListenToLoads(RecordVisitor* listener);

// True when the last load stored the cell at row, column from a NUMBER or FORMULA record
// whose value is not a number (a formula's ERR or NA): the cell is kept as not numeric, and
// this tells it from a blank.
bool IsNotANumberCell(int16_t row, int16_t column);

// True when the last load refused the file for its family (a Works spreadsheet, a 1-2-3
// release 3 workbook ..., or no worksheet at all): nothing of it was read and the previous
// worksheet stays.
bool LoadWasRefused();

// Converts 8 IEEE double bytes in place; afterwards the first 6 bytes hold the Real48.
// Magnitudes beyond the Real48 range and infinities give the largest Real48 of their sign;
// NaN and magnitudes below the range give 0.
void DoubleToReal48(uint8_t bytes[8]);

// True when the 8 bytes are an infinity or a NaN, or a finite double too large for a
// Real48: a cell holding such a value is stored as not numeric.
bool IsBeyondReal48(const uint8_t bytes[8]);

// The texts LoadProblem takes.
inline constexpr const char* ProblemOpenFailed = "the file cannot be opened";
