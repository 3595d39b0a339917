// A file's bytes, read whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the file at path into bytes at once, into a buffer of its size (a buffer grown
// piecemeal would take twice the file's room at its peak); false when it cannot be read whole.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
