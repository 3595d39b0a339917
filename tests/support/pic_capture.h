// PIC output for tests: read written files back as bytes, hex texts, golden comparisons.
//
//   std::vector<uint8_t> bytes = ReadHostFileBytes(pc::DosPathToHost("C:\\DATA\\MAIN.PIC"));
//   ExpectBytesMatchGolden(bytes, "tests/golden/render/main_line.pic");
//   EXPECT_EQ(HexText(bytes), "01 00 00 00 ...");
//   std::cout << PicRecordsText(bytes);  // "move 100 2100\ndraw 300 2100\n..."
//
// A missing golden file is written and the test fails once (so a fresh golden file never
// passes unseen); with PLOTGEN_UPDATE_GOLDEN=1 every golden file compared is rewritten.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file at a Linux path; empty when it cannot be read (found is false then).
std::vector<uint8_t> ReadHostFileBytes(const std::string& hostPath, bool* found = nullptr);

// The whole file at a DOS path of the emulated PC.
std::vector<uint8_t> ReadDosFileBytes(const std::string& dosPath, bool* found = nullptr);

// "01 A7 FF": upper-case hex bytes separated by single blanks.
std::string HexText(const std::vector<uint8_t>& bytes);

// The bytes of a hex text such as "01 a7 FF" or "01A7FF" (blanks, commas and line breaks
// are ignored). Throws std::invalid_argument for anything else, so a typo in a test's
// expectation fails loudly.
std::vector<uint8_t> HexBytes(const std::string& hex);

// The records of PIC bytes as text, one line each, with points as the file holds them
// (y counted upward): "header", "fixed A7 01", "colour 2", "size 40 60", "move 100 2100",
// "draw 300 2100", "text 05 \"AB\"", "polygon 4: 10 20, 30 20, 30 40, 10 40", "end";
// anything else as "byte XX", a cut record as "truncated".
std::string PicRecordsText(const std::vector<uint8_t>& bytes);

// A readable account of where actual and expected differ: the first differing offset, the
// lengths, and 16-byte hex rows of both around the difference. Empty when they are equal.
std::string HexDiff(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected);

// Compares bytes with the golden file at goldenRelative (relative to the source tree, e.g.
// "tests/golden/gfx/square.pic"), failing the current test with a hex diff when they differ.
void ExpectBytesMatchGolden(const std::vector<uint8_t>& bytes, const std::string& goldenRelative);
