// Writes the formula code of FORMULA records (reverse Polish bytes) for test fixtures.
#include "support/formula_code.h"

#include "support/little_endian_bytes.h"
#include "support/wks_builder.h"

uint16_t RelativeWord(int offset) { return static_cast<uint16_t>(0x8000 | (offset & 0x3FFF)); }

uint16_t AbsoluteWord(int index) { return static_cast<uint16_t>(index); }

FormulaCode::FormulaCode(const char* own) {
  WksCell cell(own);
  ownColumn_ = cell.Column;
  ownRow_ = cell.Row;
}

FormulaCode& FormulaCode::Number(double value) {
  bytes_.push_back(0x00);
  for (uint8_t b : DoubleBytes(value)) bytes_.push_back(b);
  return *this;
}

FormulaCode& FormulaCode::Integer(int16_t value) {
  bytes_.push_back(0x05);
  Word(static_cast<uint16_t>(value));
  return *this;
}

FormulaCode& FormulaCode::Text(const std::string& bytes) {
  bytes_.push_back(0x06);
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  bytes_.push_back(0);
  return *this;
}

FormulaCode& FormulaCode::Cell(uint16_t columnWord, uint16_t rowWord) {
  bytes_.push_back(0x01);
  Word(columnWord);
  Word(rowWord);
  return *this;
}

FormulaCode& FormulaCode::Relative(int columnOffset, int rowOffset) {
  return Cell(RelativeWord(columnOffset), RelativeWord(rowOffset));
}

FormulaCode& FormulaCode::Absolute(const char* name) {
  WksCell cell(name);
  return Cell(cell.Column, cell.Row);
}

FormulaCode& FormulaCode::Ref(const char* name) {
  WksCell cell(name);
  return Relative(cell.Column - ownColumn_, cell.Row - ownRow_);
}

FormulaCode& FormulaCode::Range(uint16_t firstColumnWord, uint16_t firstRowWord,
                                uint16_t lastColumnWord, uint16_t lastRowWord) {
  bytes_.push_back(0x02);
  Word(firstColumnWord);
  Word(firstRowWord);
  Word(lastColumnWord);
  Word(lastRowWord);
  return *this;
}

FormulaCode& FormulaCode::Range(const char* first, const char* last) {
  WksCell a(first), b(last);
  return Range(a.Column, a.Row, b.Column, b.Row);
}

FormulaCode& FormulaCode::RangeRef(const char* first, const char* last) {
  WksCell a(first), b(last);
  return Range(RelativeWord(a.Column - ownColumn_), RelativeWord(a.Row - ownRow_),
               RelativeWord(b.Column - ownColumn_), RelativeWord(b.Row - ownRow_));
}

FormulaCode& FormulaCode::Op(uint8_t opcode) { return Byte(opcode); }

FormulaCode& FormulaCode::List(uint8_t opcode, uint8_t count) {
  bytes_.push_back(opcode);
  bytes_.push_back(count);
  return *this;
}

FormulaCode& FormulaCode::Byte(uint8_t byte) {
  bytes_.push_back(byte);
  return *this;
}

std::vector<uint8_t> FormulaCode::Bytes() const {
  std::vector<uint8_t> b = bytes_;
  b.push_back(0x03);
  return b;
}

void FormulaCode::Word(uint16_t w) { AppendLittleEndianWord(bytes_, w); }
