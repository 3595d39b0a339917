// The worksheet's formulas as today's formulas, and why the others keep their stored value.
#pragma once

#include <string>
#include <vector>

#include "worksheet/worksheet_records.h"

struct FormulaPlan {
  std::string Text;    // today's formula without its "=", or empty: the stored value stays
  std::string Reason;  // why the value stays, when Text is empty
  bool Live = false;   // draws on the clock or on chance, itself or through the cells it reads
  bool Array = false;  // to be written as an array formula
};

// One plan for each of records.Formulas. written lists the cells the sheets show (indexes
// into records.Cells, each address once); only their formulas are translated, and only
// their labels and text formulas count as texts. sheetNames names the workbook's sheets,
// for files of several (their formulas refer to each other's cells).
std::vector<FormulaPlan> PlanFormulas(const WorksheetRecords& records,
                                      const std::vector<uint32_t>& written,
                                      const std::vector<std::string>* sheetNames = nullptr);
