// Worksheet format bytes as the number format codes of today's spreadsheets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The format byte a cell shows by: its own, or the worksheet's default where it has none
// (special code 15); General when neither says more.
uint8_t EffectiveFormat(uint8_t cellFormat, std::optional<uint8_t> defaultFormat);

// The number format code of a format byte (bit 7, the protection bit, ignored); empty for
// General.
std::string NumberFormatCode(uint8_t format);
