// The page's record of a batch run, made from what became of each of its worksheets.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "batch/run_page.h"
#include "batch/worksheet_result.h"

namespace batch {

// The record of a run whose page goes into pageFolder: its counts, and each worksheet's files
// linked relative to that folder (a written graph's SVG picture as its picture, the other
// files as links), in the order of results; the worksheets that gave no file apart.
RunRecord RunRecordOf(const std::vector<WorksheetResult>& results, const std::string& pageFolder,
                      std::time_t when);

}  // namespace batch
