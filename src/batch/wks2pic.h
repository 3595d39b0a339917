// The batch command wks2pic: a worksheet's graphs into PIC files, for scripts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace batch {

// Exit codes a script can tell apart.
constexpr int ExitAllWritten = 0;
constexpr int ExitGraphFailed = 1;      // a graph was refused, unknown, or not written
constexpr int ExitWorksheetFailed = 2;  // the worksheet could not be read, or is damaged
constexpr int ExitUsage = 64;           // the command line was not understood

extern const char* const Wks2PicVersion;
// The name the command gives itself in its messages and help.
extern const std::string Wks2PicCommandName;

// Runs the command with args (without the program name), writing what it prints to out and
// its messages to err. Returns the exit code.
int RunWks2Pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace batch
