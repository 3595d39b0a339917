// Writes small files of 1-2-3 release 3 and later (WK3, WK4, .123) record by record, for
// test fixtures.
//
//   Release3Builder book;
//   book.Bof(Wk3Code, 1).SheetName(0, "SALES").Label("A:A1", "'Jan").Number("A:B1", 10)
//       .Formula("B:A1", 10, Release3Code().Cell("A:B1").Return()).Eof();
//   book.WriteTo(path);
//
// Damaged files come from Raw, RawWithLength and RawBytes, as with the WKS builder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/wks_builder.h"

namespace release3_opcode {
constexpr uint16_t Bof = 0x00;
constexpr uint16_t Eof = 0x01;
constexpr uint16_t Password = 0x02;
constexpr uint16_t SheetLayout = 0x06;
constexpr uint16_t Format = 0x13;
constexpr uint16_t ColumnWidth = 0x07;
constexpr uint16_t ErrCell = 0x14;
constexpr uint16_t NaCell = 0x15;
constexpr uint16_t Label = 0x16;
constexpr uint16_t Number = 0x17;
constexpr uint16_t SmallNumber = 0x18;
constexpr uint16_t Formula = 0x19;
constexpr uint16_t FormulaString = 0x1A;
constexpr uint16_t Style = 0x1B;
constexpr uint16_t SheetName = 0x23;
constexpr uint16_t PackedNumber = 0x25;
constexpr uint16_t Note = 0x26;
constexpr uint16_t Double = 0x27;
constexpr uint16_t DoubleFormula = 0x28;
}  // namespace release3_opcode

constexpr uint16_t Wk3Code = 0x1000;
constexpr uint16_t Wk4Code = 0x1002;
constexpr uint16_t Lotus97Code = 0x1003;
constexpr uint16_t MillenniumCode = 0x1005;
constexpr uint16_t SheetNameStyle = 0x36B0;  // the style sub-type that names a sheet

// A cell address of these files: "B:C5" (sheet B), or "C5" on sheet A.
struct Release3Cell {
  uint8_t Sheet = 0;
  uint8_t Column = 0;
  uint16_t Row = 0;
  Release3Cell(uint8_t sheet, uint8_t column, uint16_t row)
      : Sheet(sheet), Column(column), Row(row) {}
  Release3Cell(const char* name);  // throws std::invalid_argument when malformed
  Release3Cell(const std::string& name) : Release3Cell(name.c_str()) {}
};

// The 10 bytes of the extended real that holds value exactly.
std::array<uint8_t, 10> ExtendedBytes(double value);
// An extended real's bytes from its parts: 64-bit mantissa, sign and exponent word.
std::array<uint8_t, 10> ExtendedBytes(uint64_t mantissa, uint16_t exponentWord);

// Formula code of these files, built operand by operand.
class Release3Code {
 public:
  // Reference flags: bit 0 column relative, bit 1 row relative, bit 2 sheet relative; a
  // range's second corner takes them three bits up.
  static constexpr uint8_t Absolute = 0;
  static constexpr uint8_t Relative = 0x07;

  Release3Code& Cell(Release3Cell cell, uint8_t flags = Absolute);
  Release3Code& Range(Release3Cell first, Release3Cell last, uint8_t flags = Absolute);
  Release3Code& Extended(double value);  // 00h with 10 bytes (in 19h records)
  Release3Code& Double(double value);    // 00h with 8 bytes (in 28h records)
  Release3Code& Small(uint16_t word);    // 05h with the 2-byte packed form
  Release3Code& Packed(uint32_t word);   // 05h with the 4-byte packed form
  Release3Code& Text(const std::string& bytes);
  Release3Code& Op(uint8_t opcode);  // an operator, or a function of fixed arguments
  Release3Code& List(uint8_t opcode, uint8_t count);
  Release3Code& Byte(uint8_t b);
  // 7Ah: a function called by its name (as the code holds it: a prefix, the name, "(").
  Release3Code& ByName(uint8_t count, const std::string& name);
  Release3Code& Return() { return Op(0x03); }

  operator const std::vector<uint8_t>&() const { return bytes_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void Address(Release3Cell cell);
  std::vector<uint8_t> bytes_;
};

class Release3Builder {
 public:
  // The 26-byte BOF: code, sub-code 4, the active range (its end's sheet byte lastSheet),
  // the default LMBCS group at offset 16.
  Release3Builder& Bof(uint16_t code = Wk3Code, uint8_t lastSheet = 0, uint8_t group = 1);
  Release3Builder& Eof();
  Release3Builder& Password();

  // The name of a sheet as a style record (WK3, WK4) or the record of .123 files.
  Release3Builder& SheetName(uint8_t sheet, const std::string& name);
  Release3Builder& SheetName123(uint8_t sheet, const std::string& name);
  // A sheet's default column width (characters) and its columns' own.
  Release3Builder& SheetLayout(uint8_t sheet, uint8_t defaultWidth);
  Release3Builder& ColumnWidths(uint8_t sheet,
                                const std::vector<std::pair<uint8_t, uint8_t>>& widths);

  // A row's cell formats from column A: (format byte, columns) runs, a run of more than one
  // column written with its repeat byte.
  Release3Builder& Formats(uint8_t sheet, uint16_t row,
                           const std::vector<std::pair<uint8_t, int>>& runs);
  // The row takes the formats of another row.
  Release3Builder& RepeatFormats(uint8_t sheet, uint16_t row, uint8_t fromSheet, uint16_t fromRow);

  // text as the file holds it, prefix included, LMBCS bytes; a zero byte follows.
  Release3Builder& Label(Release3Cell cell, const std::string& text);
  Release3Builder& Number(Release3Cell cell, double value);  // 10-byte, exact
  Release3Builder& Extended(Release3Cell cell, const std::array<uint8_t, 10>& bytes);
  Release3Builder& Small(Release3Cell cell, uint16_t word);
  Release3Builder& Packed(Release3Cell cell, uint32_t word);
  Release3Builder& Double(Release3Cell cell, double value);
  Release3Builder& Err(Release3Cell cell);
  Release3Builder& Na(Release3Cell cell);
  Release3Builder& Note(Release3Cell cell, const std::string& text);

  // 19h: the result as a 10-byte real, then the code.
  Release3Builder& Formula(Release3Cell cell, double value, const std::vector<uint8_t>& code);
  Release3Builder& Formula(Release3Cell cell, const std::array<uint8_t, 10>& result,
                           const std::vector<uint8_t>& code);
  // 19h marked as a text result, then the 1Ah record with text.
  Release3Builder& TextFormula(Release3Cell cell, const std::vector<uint8_t>& code,
                               const std::string& text);
  // 28h: the result as a double, then the code.
  Release3Builder& DoubleFormula(Release3Cell cell, double value, const std::vector<uint8_t>& code);

  Release3Builder& Raw(uint16_t opcode, const std::vector<uint8_t>& body);
  Release3Builder& RawWithLength(uint16_t opcode, int16_t length, const std::vector<uint8_t>& body);
  Release3Builder& RawBytes(const std::vector<uint8_t>& bytes);

  const std::vector<uint8_t>& Bytes() const { return records_.Bytes(); }
  bool WriteTo(const std::string& path) const { return records_.WriteTo(path); }

 private:
  Release3Builder& Cell(uint16_t opcode, Release3Cell cell, const std::vector<uint8_t>& rest);
  WksBuilder records_;  // the record framing is the same as a WKS file's
};

// The special exponent word of a result that is not a number, and the byte 7 that says
// which: the text of a 1Ah record, ERR or NA.
constexpr uint16_t SpecialExponentWord = 0xFFFF;
constexpr uint8_t TextResultByte = 0xE0;
constexpr uint8_t ErrResultByte = 0xC0;
constexpr uint8_t NaResultByte = 0xD0;
std::array<uint8_t, 10> SpecialResult(uint8_t kind);
