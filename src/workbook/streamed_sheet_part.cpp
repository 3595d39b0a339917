// A worksheet part of the package: the frame libxlsxwriter wrote around the cells we stream.
#include "workbook/streamed_sheet_part.h"

namespace {

// Splits the frame at its empty sheetData element and writes three pieces in order: the head with
// its dimension replaced, the cells from the callback, and the rest of the frame.
const std::string EmptyData = "<sheetData></sheetData>";
const std::string ShortEmptyData = "<sheetData/>";
const std::string DimensionStart = "<dimension ref=\"";

// The frame before the cells, its dimension set.
std::string Head(const std::string& framePart, std::size_t end, const std::string& dimension) {
  // Cutting at the sheetData first confines the search for the dimension to what precedes the
  // cells.
  std::string head = framePart.substr(0, end);
  std::size_t start = head.find(DimensionStart);
  if (dimension.empty() || start == std::string::npos) return head;
  start += DimensionStart.size();
  std::size_t quote = head.find('"', start);
  if (quote == std::string::npos) return head;
  return head.replace(start, quote - start, dimension);
}

}  // namespace

bool WriteSheetPart(const std::string& framePart, const std::string& dimension, ByteSink& out,
                    const std::function<void(SheetXmlWriter&)>& writeCells) {
  std::size_t at = framePart.find(EmptyData);
  std::size_t length = EmptyData.size();
  if (at == std::string::npos) {
    at = framePart.find(ShortEmptyData);
    length = ShortEmptyData.size();
  }
  // Checked before anything is written, so a frame without the element leaves the sink untouched.
  if (at == std::string::npos) return false;
  std::string head = Head(framePart, at, dimension) + "<sheetData>";
  if (!out.Write(head.data(), head.size())) return false;
  SheetXmlWriter writer(out);
  writeCells(writer);
  // The writer holds cells back in its buffer; the tail goes straight to the sink and would land
  // before them without this call.
  if (!writer.Finish()) return false;
  std::string tail = "</sheetData>" + framePart.substr(at + length);
  return out.Write(tail.data(), tail.size());
}

std::string WorksheetPartName(int n) { return "xl/worksheets/sheet" + std::to_string(n) + ".xml"; }
