// The table of the worksheet's graphs on the main screen, and marking them.
#pragma once

#include <string>

constexpr int GraphListRows = 9;  // entries shown at once

extern int ListTop;  // entry shown on the first list row

void DrawGraphTable();
// The list row of one entry, in the attribute current at the call.
void DrawGraphRow(int index);
// The type and curve indicators of an entry's row; writes the entry's range texts.
std::string DescribeGraph(int index);
// mode 1: for viewing, 2: for creating. Returns with LastKey F10 or Esc.
void PickGraphs(int mode);

void ResetGraphList();
