// Names as the disk holds them, on the screen beside the 8.3 names DOS gives the program.
#pragma once

#include <string>

// The disk name in code page 437 at most width characters long (a longer one ends with
// "»"), or empty when it says no more than the short name (the same but for case).
std::string ScreenDiskName(const std::string& shortName, const std::string& diskName, int width);
