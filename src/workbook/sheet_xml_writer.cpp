// The cells of a worksheet part as XML, row by row, straight into a sink.
#include "workbook/sheet_xml_writer.h"

#include <charconv>

#include "workbook/number_text.h"
#include "workbook/xml_text.h"

namespace {

// Builds cell elements in a memory buffer and passes them to the sink in large pieces. Each cell
// method opens its element through StartCell, which also changes rows, then adds the value and
// calls Flush. A refused write is remembered in failed_ and surfaces only in Finish, which must
// come last because it closes the open row and sends the remainder.
constexpr std::size_t FlushSize = 1 << 18;  // large enough that the sink's call cost vanishes
constexpr int Letters = 26;

void AppendInteger(std::string& out, int value) {
  char text[16];
  std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

}  // namespace

void AppendCellReference(std::string& out, int row, int column) {
  // Column 255 gives 255 / 26 = 9, "I", then 255 % 26 = 21, "V". Two letters reach only to column
  // 701, "ZZ".
  if (column >= Letters) out += static_cast<char>('A' + column / Letters - 1);
  out += static_cast<char>('A' + column % Letters);
  AppendInteger(out, row + 1);
}

SheetXmlWriter::SheetXmlWriter(ByteSink& out) : out_(out) { buffer_.reserve(FlushSize + 1024); }

void SheetXmlWriter::StartCell(int row, int column, int style) {
  // Going back to an earlier row would open a second element with the same number, hence the
  // required row order.
  if (row != row_) {
    if (row_ >= 0) buffer_ += "</row>";
    buffer_ += "<row r=\"";
    AppendInteger(buffer_, row + 1);
    buffer_ += "\">";
    row_ = row;
  }
  buffer_ += "<c r=\"";
  AppendCellReference(buffer_, row, column);
  buffer_ += '"';
  // The start tag stays open, so the caller can add a t attribute before closing it.
  if (style != 0) {
    buffer_ += " s=\"";
    AppendInteger(buffer_, style);
    buffer_ += '"';
  }
}

void SheetXmlWriter::Number(int row, int column, int style, double value) {
  StartCell(row, column, style);
  buffer_ += "><v>";
  AppendNumberText(buffer_, value);
  buffer_ += "</v></c>";
  Flush();
}

void SheetXmlWriter::Text(int row, int column, int style, const std::string& text) {
  StartCell(row, column, style);
  buffer_ += NeedsSpacePreserved(text) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                       : " t=\"inlineStr\"><is><t>";
  AppendXmlText(buffer_, text);
  buffer_ += "</t></is></c>";
  Flush();
}

void SheetXmlWriter::StartFormula(int row, int column, int style, const char* type,
                                  const std::string& formula) {
  StartCell(row, column, style);
  buffer_ += type;
  buffer_ += "><f>";
  AppendXmlText(buffer_, formula);
  buffer_ += "</f><v>";
}

void SheetXmlWriter::Formula(int row, int column, int style, const std::string& formula,
                             double value) {
  StartFormula(row, column, style, "", formula);
  AppendNumberText(buffer_, value);
  buffer_ += "</v></c>";
  Flush();
}

void SheetXmlWriter::ArrayFormula(int row, int column, int style, const std::string& formula,
                                  double value) {
  // These attributes belong to the f element, not to c, so StartFormula cannot serve here.
  std::string type = " t=\"array\" ref=\"";
  AppendCellReference(type, row, column);
  type += '"';
  StartCell(row, column, style);
  buffer_ += "><f";
  buffer_ += type;
  buffer_ += '>';
  AppendXmlText(buffer_, formula);
  buffer_ += "</f><v>";
  AppendNumberText(buffer_, value);
  buffer_ += "</v></c>";
  Flush();
}

void SheetXmlWriter::FormulaText(int row, int column, int style, const std::string& formula,
                                 const std::string& value) {
  StartFormula(row, column, style, " t=\"str\"", formula);
  AppendXmlText(buffer_, value);
  buffer_ += "</v></c>";
  Flush();
}

void SheetXmlWriter::Blank(int row, int column, int style) {
  // Returning before StartCell keeps a row of unformatted blanks from being opened.
  if (style == 0) return;
  StartCell(row, column, style);
  buffer_ += "/>";
  Flush();
}

void SheetXmlWriter::Flush() {
  if (buffer_.size() < FlushSize) return;
  // After a refusal the buffer is still emptied, so later cells are dropped without piling up in
  // memory.
  if (!failed_ && !out_.Write(buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
}

bool SheetXmlWriter::Finish() {
  if (row_ >= 0) buffer_ += "</row>";
  // With no row open, a second Finish adds no stray end tag.
  row_ = -1;
  if (!failed_ && !buffer_.empty() && !out_.Write(buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}
