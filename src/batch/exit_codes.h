// The exit codes of the batch commands that convert worksheets, which a script can tell apart.
#pragma once

namespace batch {

constexpr int ExitAllWritten = 0;
constexpr int ExitGraphFailed = 1;      // a graph was refused, unknown, or not written
constexpr int ExitWorksheetFailed = 2;  // the worksheet could not be read, or is damaged
constexpr int ExitUsage = 64;           // the command line was not understood
constexpr int ExitInterrupted = 130;    // Ctrl-C (128 + SIGINT)
constexpr int ExitTerminated = 143;     // SIGTERM (128 + SIGTERM)

// The end of every command's --help: the codes above, and the two of an interrupted run.
inline constexpr const char* InterruptExitCodes =
    ", 64 the command line was not understood, 130 interrupted by Ctrl-C, 143 ended by "
    "SIGTERM.";
inline constexpr const char* WorksheetExitCodes =
    "Exit codes: 0 every graph written, 1 a graph refused, not found or not written, "
    "2 a worksheet could not be read or is damaged";

}  // namespace batch
