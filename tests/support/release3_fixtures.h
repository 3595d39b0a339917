// Later releases' workbooks for the tests and the fuzzers' seeds.
#pragma once

#include <vector>

#include "support/release3_builder.h"

// Three sheets (SALES, "COSTS 98" and an unnamed one) with a cell of every record kind and
// encoding, notes, widths, and formulas across sheets: some translate, three stay values
// (a named range, a sheet the file does not hold, code cut short).
Release3Builder ThreeSheetBook();

// Small damaged and hostile files: cut records, sheets beyond the count, texts cut inside a
// character, a password, records after the end, texts spread over 256 sheets.
std::vector<Release3Builder> DamagedRelease3Books();
