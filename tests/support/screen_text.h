// Screens as text for tests: the 80 x 25 cells as UTF-8 lines and attribute maps, and
// golden files to compare them with.
//
//   host::ScriptedHost host;  ...  pc::RunProgram(...);
//   ExpectMatchesGolden(ScreenLines(host.LastScreen()), "tests/golden/tui/menu.txt");
//
// A golden file that does not exist yet is written from the lines given (look at it, then
// commit it); with PLOTGEN_UPDATE_GOLDEN=1 in the environment every golden file is
// rewritten. Otherwise the lines are compared one by one and each differing line is shown.
#pragma once

#include <string>
#include <vector>

#include "pc/display.h"

// 25 rows of text: each cell's character as its code page 437 glyph, in UTF-8.
std::vector<std::string> ScreenLines(const pc::Display& display);
// 25 rows of 160 upper-case hex digits: the attribute byte of each of the 80 cells.
std::vector<std::string> AttributeLines(const pc::Display& display);
// relativePath is relative to the source tree, e.g. "tests/golden/pc/title.txt".
void ExpectMatchesGolden(const std::vector<std::string>& lines, const std::string& relativePath);
