// The notice shown instead of the screen while the terminal is smaller than 80 x 25.
#pragma once

#include <string>
#include <vector>

namespace host {

constexpr int MinimumColumns = 80;
constexpr int MinimumRows = 25;

bool IsTerminalTooSmall(int columns, int rows);

// "PLOTGEN needs a terminal of at least 80 x 25; this one is W x H. Please enlarge it."
std::string SizeNotice(int columns, int rows);

// The text broken into lines of at most width characters, at blanks where it can be; a word
// longer than a line is cut. No lines for a width below 1.
std::vector<std::string> WrapWords(const std::string& text, int width);

}  // namespace host
