// The worksheet record reader: a WKS file into the cell store and the graph table.
#pragma once

#include <cstdint>
#include <string>

extern uint8_t LoadCounter;  // records modulo 16, kept from one load to the next

// Reads the file named by WorksheetPath (see the reader's preconditions).
void ReadWorksheet();

// Converts 8 IEEE double bytes in place; afterwards the first 6 bytes hold the Real48.
void DoubleToReal48(uint8_t bytes[8]);
