// The clock and the Ovr/Num/Cap indicators on the status row, and the insert mode they follow.
#include "tui/status_clock.h"

#include "pc/bios.h"
#include "pc/dos.h"
#include "tui/console.h"
#include "util/text_helpers.h"

namespace {

constexpr uint8_t InsertToggle = 0x80;
constexpr uint8_t CapsLockToggle = 0x40;
constexpr uint8_t NumLockToggle = 0x20;
constexpr int IndicatorColumn = 54;  // "Ovr"; "Num" 4 columns on, "Cap" 8
constexpr int NumColumn = 58;
constexpr int CapColumn = 62;

struct StatusClockState {
  uint8_t FlagsRead = 0;        // what ReadShiftFlags returned last
  bool HaveFlagsShown = false;  // false until the first refresh after start-up
  uint8_t FlagsShown = 0;       // the flags of the previous refresh
};

StatusClockState Status;

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + IntToText(static_cast<int16_t>(n)); }

}  // namespace

bool InsertMode = true;

void ResetStatusClock() {
  Status = StatusClockState{};
  InsertMode = true;
}

void ClockText(std::string& s) {
  const pc::DosTime now = pc::DosGetTime();
  int hour = now.Hour;
  const std::string suffix = hour >= 12 ? " pm " : " am ";
  // Noon stays 12 and midnight shows 0, as the clock always read.
  if (hour > 12) hour -= 12;
  s = IntToText(static_cast<int16_t>(hour)) + ":" + TwoDigits(now.Minute) + ":" +
      TwoDigits(now.Second) + suffix;
}

uint8_t ReadShiftFlags() {
  Status.FlagsRead = pc::BiosShiftFlags();
  return Status.FlagsRead;
}

void ShowKeyIndicators() {
  InsertMode = (Status.FlagsRead & InsertToggle) == 0;
  WriteAt(".   .   .   ", IndicatorColumn, StatusRow);
  if (!InsertMode) WriteAt("Ovr", IndicatorColumn, StatusRow);
  if (Status.FlagsRead & NumLockToggle) WriteAt("Num", NumColumn, StatusRow);
  if (Status.FlagsRead & CapsLockToggle) WriteAt("Cap", CapColumn, StatusRow);
}

void RefreshKeyIndicators() {
  const uint8_t flags = ReadShiftFlags();
  if (!Status.HaveFlagsShown || flags != Status.FlagsShown) ShowKeyIndicators();
  Status.HaveFlagsShown = true;
  Status.FlagsShown = flags;
}
