// The worksheet record reader: a WKS file into the cell store and the graph table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern uint8_t LoadCounter;      // records modulo 16, kept from one load to the next
extern std::string LoadProblem;  // why the last load stopped short of its EOF record, or empty
extern std::vector<std::string> LoadNotes;  // what the last load passed over, each said once
extern std::string LoadRefusal;             // why the last load refused its file's family, or empty

// LoadCounter 0, no LoadProblem and no LoadNotes, as at program start (tests).
void ResetRecordReader();

// Reads the file named by WorksheetPath (see the reader's preconditions).
void ReadWorksheet();

// True when the last load stored the cell at row, column from a NUMBER or FORMULA record
// whose value is not a number (a formula's ERR or NA): the cell is kept as not numeric, and
// this tells it from a blank.
bool IsNotANumberCell(int16_t row, int16_t column);

// True when the last load refused the file for its family (a Works spreadsheet, a 1-2-3
// release 3 workbook ...): nothing of it was read and the previous worksheet stays.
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
inline constexpr const char* ProblemNoEofRecord = "the file ends without its end record";
inline constexpr const char* ProblemCutRecord = "the file ends inside a record";
inline constexpr const char* ProblemBadLength = "a record length is out of range";
inline constexpr const char* ProblemReadFailed = "the file cannot be read";
inline constexpr const char* ProblemWorksSpreadsheet = "a Works spreadsheet, not a 1-2-3 worksheet";
inline constexpr const char* ProblemOtherFamily = "a file of another family, not a 1-2-3 worksheet";
inline constexpr const char* ProblemOutOfMemory =
    "out of memory: the worksheet is only partly loaded";

// The texts LoadNotes takes (besides the note on a version word the reader does not know).
inline constexpr const char* NoteQuattroGraphs = "Quattro Pro graph settings are not read";
inline constexpr const char* NoteQuattroPages =
    "cells on Quattro Pro pages after the first are not read";
