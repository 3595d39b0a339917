// The command line of a batch command, read with CLI11 the same way for every command.
#pragma once

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace batch {

// -j N, --jobs N: worksheets converted at the same time, a whole number of at least 1; jobs
// stays 0, the number of cores, when the option is not given.
void AddJobsOption(CLI::App& app, int& jobs);

// What a command says of itself: its version line, and the exit codes its --help lists.
struct CommandVoice {
  std::string Version;    // "wks2pic 1.00 (PLOTGEN)"
  std::string ExitCodes;  // "Exit codes: 0 ..., 64 the command line was not understood."
};

// Parses args (without the program name) into app's options. Returns -1 to go on, or the
// exit code when there is nothing more to do: help or version printed on out, or a
// mistake said on err, "NAME: what was wrong" then "Run NAME --help for the options.",
// exit 64. An unknown option is named, and so is an option given without its value.
int ParseCommandLine(CLI::App& app, const std::vector<std::string>& args, const CommandVoice& voice,
                     std::ostream& out, std::ostream& err);

}  // namespace batch
