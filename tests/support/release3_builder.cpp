// Writes small files of 1-2-3 release 3 and later (WK3, WK4, .123) record by record, for
// test fixtures.
#include "support/release3_builder.h"

#include "support/little_endian_bytes.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int BofBodyBytes = 26;
constexpr uint16_t BofSubCode = 4;
constexpr int BofLastSheetOffset = 10;
constexpr int BofGroupOffset = 16;
constexpr int PasswordBytes = 16;
constexpr int ExponentBias = 16383;

void PutWord(std::vector<uint8_t>& b, uint16_t w) { AppendLittleEndianWord(b, w); }

void PutText(std::vector<uint8_t>& b, const std::string& text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
}

void PutAll(std::vector<uint8_t>& b, const uint8_t* bytes, std::size_t n) {
  b.insert(b.end(), bytes, bytes + n);
}

// Letters "A".."IV" as a 0-based number; advances p past them.
int Letters(const char*& p) {
  int value = 0;
  int count = 0;
  while (std::isalpha(static_cast<unsigned char>(*p))) {
    value = value * 26 + (std::toupper(static_cast<unsigned char>(*p)) - 'A' + 1);
    ++p;
    ++count;
  }
  if (count == 0 || count > 2 || value > 256) throw std::invalid_argument("bad cell letters");
  return value - 1;
}

}  // namespace

Release3Cell::Release3Cell(const char* name) {
  const char* p = name;
  int first = Letters(p);
  if (*p == ':') {
    Sheet = static_cast<uint8_t>(first);
    ++p;
    first = Letters(p);
  }
  Column = static_cast<uint8_t>(first);
  if (!std::isdigit(static_cast<unsigned char>(*p))) throw std::invalid_argument("bad cell row");
  long row = std::strtol(p, nullptr, 10);
  if (row < 1 || row > 65536) throw std::invalid_argument("bad cell row");
  Row = static_cast<uint16_t>(row - 1);
}

std::array<uint8_t, 10> ExtendedBytes(uint64_t mantissa, uint16_t exponentWord) {
  std::array<uint8_t, 10> b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  b[8] = static_cast<uint8_t>(exponentWord & 0xFF);
  b[9] = static_cast<uint8_t>(exponentWord >> 8);
  return b;
}

std::array<uint8_t, 10> ExtendedBytes(double value) {
  uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  double size = std::fabs(value);
  if (size == 0) return ExtendedBytes(0, sign);
  int exponent = 0;
  double fraction = std::frexp(size, &exponent);  // size = fraction * 2^exponent, [0.5, 1)
  // A double's 53 bits fit the 64-bit mantissa exactly, the integer bit on top.
  uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  return ExtendedBytes(mantissa, static_cast<uint16_t>(sign | (exponent - 1 + ExponentBias)));
}

std::array<uint8_t, 10> SpecialResult(uint8_t kind) {
  return ExtendedBytes(static_cast<uint64_t>(kind) << 56, SpecialExponentWord);
}

void Release3Code::Address(Release3Cell cell) {
  PutWord(bytes_, cell.Row);
  bytes_.push_back(cell.Sheet);
  bytes_.push_back(cell.Column);
}

Release3Code& Release3Code::Cell(Release3Cell cell, uint8_t flags) {
  bytes_.push_back(0x01);
  bytes_.push_back(flags);
  Address(cell);
  return *this;
}

Release3Code& Release3Code::Range(Release3Cell first, Release3Cell last, uint8_t flags) {
  bytes_.push_back(0x02);
  bytes_.push_back(flags);
  Address(first);
  Address(last);
  return *this;
}

Release3Code& Release3Code::Extended(double value) {
  bytes_.push_back(0x00);
  std::array<uint8_t, 10> b = ExtendedBytes(value);
  PutAll(bytes_, b.data(), b.size());
  return *this;
}

Release3Code& Release3Code::Double(double value) {
  bytes_.push_back(0x00);
  std::array<uint8_t, 8> b = DoubleBytes(value);
  PutAll(bytes_, b.data(), b.size());
  return *this;
}

Release3Code& Release3Code::Small(uint16_t word) {
  bytes_.push_back(0x05);
  PutWord(bytes_, word);
  return *this;
}

Release3Code& Release3Code::Packed(uint32_t word) {
  bytes_.push_back(0x05);
  PutWord(bytes_, static_cast<uint16_t>(word & 0xFFFF));
  PutWord(bytes_, static_cast<uint16_t>(word >> 16));
  return *this;
}

Release3Code& Release3Code::Text(const std::string& bytes) {
  bytes_.push_back(0x06);
  PutText(bytes_, bytes);
  return *this;
}

Release3Code& Release3Code::Op(uint8_t opcode) {
  bytes_.push_back(opcode);
  return *this;
}

Release3Code& Release3Code::List(uint8_t opcode, uint8_t count) {
  bytes_.push_back(opcode);
  bytes_.push_back(count);
  return *this;
}

Release3Code& Release3Code::Byte(uint8_t b) { return Op(b); }

Release3Code& Release3Code::ByName(uint8_t count, const std::string& name) {
  bytes_.push_back(0x7A);
  bytes_.push_back(count);
  PutWord(bytes_, static_cast<uint16_t>(name.size()));
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  return *this;
}

Release3Builder& Release3Builder::Bof(uint16_t code, uint8_t lastSheet, uint8_t group) {
  std::vector<uint8_t> body(BofBodyBytes, 0);
  body[0] = static_cast<uint8_t>(code & 0xFF);
  body[1] = static_cast<uint8_t>(code >> 8);
  body[2] = static_cast<uint8_t>(BofSubCode);
  body[BofLastSheetOffset] = lastSheet;
  body[BofGroupOffset] = group;
  return Raw(release3_opcode::Bof, body);
}

Release3Builder& Release3Builder::Eof() { return Raw(release3_opcode::Eof, {}); }

Release3Builder& Release3Builder::Password() {
  return Raw(release3_opcode::Password, std::vector<uint8_t>(PasswordBytes, 0x5A));
}

Release3Builder& Release3Builder::SheetName(uint8_t sheet, const std::string& name) {
  std::vector<uint8_t> body;
  PutWord(body, SheetNameStyle);
  PutWord(body, sheet);
  PutText(body, name);
  return Raw(release3_opcode::Style, body);
}

Release3Builder& Release3Builder::SheetName123(uint8_t sheet, const std::string& name) {
  std::vector<uint8_t> body;
  PutWord(body, SheetNameStyle);
  body.push_back(sheet);
  body.push_back(0);
  PutText(body, name);
  return Raw(release3_opcode::SheetName, body);
}

Release3Builder& Release3Builder::SheetLayout(uint8_t sheet, uint8_t defaultWidth) {
  return Raw(release3_opcode::SheetLayout, {sheet, 0, 0, 0, defaultWidth});
}

Release3Builder& Release3Builder::ColumnWidths(
    uint8_t sheet, const std::vector<std::pair<uint8_t, uint8_t>>& widths) {
  std::vector<uint8_t> body{sheet, 0, 0, 0};
  for (auto [column, width] : widths) {
    body.push_back(column);
    body.push_back(width);
  }
  return Raw(release3_opcode::ColumnWidth, body);
}

Release3Builder& Release3Builder::Formats(uint8_t sheet, uint16_t row,
                                          const std::vector<std::pair<uint8_t, int>>& runs) {
  std::vector<uint8_t> body{sheet, 0};
  PutWord(body, row);
  for (auto [format, columns] : runs) {
    bool repeated = columns > 1;
    body.insert(body.end(), {format, 0, 0, static_cast<uint8_t>(repeated ? 0x80 : 0)});
    if (repeated) body.push_back(static_cast<uint8_t>(columns - 1));
  }
  return Raw(release3_opcode::Format, body);
}

Release3Builder& Release3Builder::RepeatFormats(uint8_t sheet, uint16_t row, uint8_t fromSheet,
                                                uint16_t fromRow) {
  std::vector<uint8_t> body{sheet, 2};
  PutWord(body, row);
  body.push_back(fromSheet);
  body.push_back(0);
  PutWord(body, fromRow);
  return Raw(release3_opcode::Format, body);
}

Release3Builder& Release3Builder::Cell(uint16_t opcode, Release3Cell cell,
                                       const std::vector<uint8_t>& rest) {
  std::vector<uint8_t> body;
  PutWord(body, cell.Row);
  body.push_back(cell.Sheet);
  body.push_back(cell.Column);
  body.insert(body.end(), rest.begin(), rest.end());
  return Raw(opcode, body);
}

Release3Builder& Release3Builder::Label(Release3Cell cell, const std::string& text) {
  std::vector<uint8_t> rest;
  PutText(rest, text);
  return Cell(release3_opcode::Label, cell, rest);
}

Release3Builder& Release3Builder::Number(Release3Cell cell, double value) {
  return Extended(cell, ExtendedBytes(value));
}

Release3Builder& Release3Builder::Extended(Release3Cell cell,
                                           const std::array<uint8_t, 10>& bytes) {
  return Cell(release3_opcode::Number, cell, {bytes.begin(), bytes.end()});
}

Release3Builder& Release3Builder::Small(Release3Cell cell, uint16_t word) {
  std::vector<uint8_t> rest;
  PutWord(rest, word);
  return Cell(release3_opcode::SmallNumber, cell, rest);
}

Release3Builder& Release3Builder::Packed(Release3Cell cell, uint32_t word) {
  std::vector<uint8_t> rest;
  PutWord(rest, static_cast<uint16_t>(word & 0xFFFF));
  PutWord(rest, static_cast<uint16_t>(word >> 16));
  return Cell(release3_opcode::PackedNumber, cell, rest);
}

Release3Builder& Release3Builder::Double(Release3Cell cell, double value) {
  std::array<uint8_t, 8> b = DoubleBytes(value);
  return Cell(release3_opcode::Double, cell, {b.begin(), b.end()});
}

Release3Builder& Release3Builder::Err(Release3Cell cell) {
  return Cell(release3_opcode::ErrCell, cell, {});
}

Release3Builder& Release3Builder::Na(Release3Cell cell) {
  return Cell(release3_opcode::NaCell, cell, {});
}

Release3Builder& Release3Builder::Note(Release3Cell cell, const std::string& text) {
  std::vector<uint8_t> rest;
  PutText(rest, text);
  return Cell(release3_opcode::Note, cell, rest);
}

Release3Builder& Release3Builder::Formula(Release3Cell cell, double value,
                                          const std::vector<uint8_t>& code) {
  return Formula(cell, ExtendedBytes(value), code);
}

Release3Builder& Release3Builder::Formula(Release3Cell cell, const std::array<uint8_t, 10>& result,
                                          const std::vector<uint8_t>& code) {
  std::vector<uint8_t> rest(result.begin(), result.end());
  rest.insert(rest.end(), code.begin(), code.end());
  return Cell(release3_opcode::Formula, cell, rest);
}

Release3Builder& Release3Builder::TextFormula(Release3Cell cell, const std::vector<uint8_t>& code,
                                              const std::string& text) {
  Formula(cell, SpecialResult(TextResultByte), code);
  std::vector<uint8_t> rest;
  PutText(rest, text);
  return Cell(release3_opcode::FormulaString, cell, rest);
}

Release3Builder& Release3Builder::DoubleFormula(Release3Cell cell, double value,
                                                const std::vector<uint8_t>& code) {
  std::array<uint8_t, 8> b = DoubleBytes(value);
  std::vector<uint8_t> rest(b.begin(), b.end());
  rest.insert(rest.end(), code.begin(), code.end());
  return Cell(release3_opcode::DoubleFormula, cell, rest);
}

Release3Builder& Release3Builder::Raw(uint16_t opcode, const std::vector<uint8_t>& body) {
  records_.Raw(opcode, body);
  return *this;
}

Release3Builder& Release3Builder::RawWithLength(uint16_t opcode, int16_t length,
                                                const std::vector<uint8_t>& body) {
  records_.RawWithLength(opcode, length, body);
  return *this;
}

Release3Builder& Release3Builder::RawBytes(const std::vector<uint8_t>& bytes) {
  records_.RawBytes(bytes);
  return *this;
}
