// Where the tests find the source tree, the build tree and a scratch folder of their own.
#pragma once

#include <string>

std::string SourcePath(const std::string& relative);
std::string BinaryPath(const std::string& relative);
// A fresh, empty directory under the build tree for one test.
std::string ScratchDirectory(const std::string& name);
