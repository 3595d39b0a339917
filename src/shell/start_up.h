// Start-up: the command line, display detection and settings, the title screen, the program's end.
#pragma once

#include <string>

// Reads the command line and the environment, detects the display, fixes every setting.
void ParseOptions();
// 1-based position of the first occurrence of text anywhere in CommandLine; 0 when absent.
int FindOption(const std::string& text);
void ShowTitleScreen();
// Records the heap mark and the free heap, then waits for the first key.
void PressAnyKey();
// The program entry: start-up, then the end with the closing line (exit code 0).
void RunPlotgen();
