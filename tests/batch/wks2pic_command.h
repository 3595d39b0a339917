// wks2pic run in-process for tests: its exit code and what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "batch/wks2pic.h"

struct RunResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

inline RunResult RunCommand(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  RunResult result;
  result.ExitCode = batch::RunWks2Pic(args, out, err);
  result.Out = out.str();
  result.Err = err.str();
  return result;
}
