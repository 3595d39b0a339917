// Settings fixed at start-up and the run state that several rooms share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/heap.h"

constexpr int MaxNamedGraphs = 50;

extern std::string CommandLine;       // all parameters joined, at most 40 characters
extern std::string StartDirectory;    // DOS's current directory at start-up
extern std::string DataDirectory;     // always ending with "\" once start-up is done
extern bool MonoDisplay;              // from the BIOS equipment word
extern bool HerculesCard;             // detected, or forced by "/H"
extern uint16_t GraphicsSegment;      // display memory of the graphics adapter
extern uint8_t CgaColour;             // colour-select value of CGA previews
extern std::string TitleBanner;       // 80-column title line
extern std::string ClosingMessage;    // printed when the program ends
extern std::string LetterChars;       // "A".."Z", "a".."z", "_"
extern std::string DigitChars;        // "0".."9", "."
extern bool QuitRequested;            // the user confirmed leaving
extern std::string WorksheetName;     // as chosen; a load keeps at most 12 characters
extern std::string WorksheetPath;     // DataDirectory + PickSubdir + WorksheetName
extern std::string PickSubdir;        // subdirectory chosen in the file picker
extern std::string DefaultExtension;  // "WKS"
extern std::string LastErrorText;     // the message the next error box shows
extern std::array<bool, MaxNamedGraphs + 1> GraphMarks;  // 0: current graph, 1..50 named
extern pc::HeapPosition HeapMark;     // everything of a worksheet lies above it
extern double StartFreeMemory;        // free heap at start-up (a Real48 value, at least 1)

// Back to the values before start-up (for tests and the batch command).
void ResetSettings();
