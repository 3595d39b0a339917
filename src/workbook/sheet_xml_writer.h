// The cells of a worksheet part as XML, row by row, straight into a sink: the same elements
// libxlsxwriter writes, with each number as its shortest exact text.
#pragma once

#include <cstdint>
#include <string>

#include "workbook/byte_sink.h"

class SheetXmlWriter {
 public:
  explicit SheetXmlWriter(ByteSink& out);

  // Cells come in row order, and in column order within a row. style is the cell format's
  // index in the workbook's styles, 0 for none.
  void Number(int row, int column, int style, double value);
  void Text(int row, int column, int style, const std::string& text);
  void Formula(int row, int column, int style, const std::string& formula, double value);
  // A formula of one cell computed as an array (it compares whole ranges cell by cell).
  void ArrayFormula(int row, int column, int style, const std::string& formula, double value);
  // A formula whose cached value is a text (an error's name too, as libxlsxwriter gives it).
  void FormulaText(int row, int column, int style, const std::string& formula,
                   const std::string& value);
  // A blank cell holds only its format: without one nothing is written.
  void Blank(int row, int column, int style);

  // Closes the last row and hands over what is left; false when the sink refused bytes.
  bool Finish();

 private:
  void StartCell(int row, int column, int style);
  // A formula cell up to its cached value; type is its t attribute, if any.
  void StartFormula(int row, int column, int style, const char* type, const std::string& formula);
  void Flush();

  ByteSink& out_;
  std::string buffer_;
  int row_ = -1;  // the open row element, -1 before the first
  bool failed_ = false;
};

// "A1", "IV2048": a cell's name as the r attribute gives it.
void AppendCellReference(std::string& out, int row, int column);
