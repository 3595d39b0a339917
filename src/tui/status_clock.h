// The clock and the Ovr/Num/Cap indicators on the status row, and the insert mode they follow.
#pragma once

#include <cstdint>
#include <string>

extern bool InsertMode;  // true while the BIOS Insert toggle is off

// The time of day as "h:mm:ss am " / "h:mm:ss pm " (at most 12 characters).
void ClockText(std::string& s);
uint8_t ReadShiftFlags();
// Sets InsertMode from the flags last read and draws the indicators at columns 54-65.
void ShowKeyIndicators();
// Redraws the indicators when the shift flags changed since the last refresh.
void RefreshKeyIndicators();

// Power-on: no flags seen yet, so the next refresh draws the indicators.
void ResetStatusClock();
