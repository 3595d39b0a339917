// A worksheet part of the package: the frame libxlsxwriter wrote for the sheet (views,
// widths, comments' drawing) around the cells we stream into it.
#pragma once

#include <functional>
#include <string>

#include "workbook/byte_sink.h"
#include "workbook/sheet_xml_writer.h"

// Writes framePart with its empty sheetData filled by writeCells and, when dimension is not
// empty ("A1:IV2048"), that as its dimension. False when the frame has no empty sheetData or
// the sink refused bytes.
bool WriteSheetPart(const std::string& framePart, const std::string& dimension, ByteSink& out,
                    const std::function<void(SheetXmlWriter&)>& writeCells);

// The part libxlsxwriter writes a workbook's n-th worksheet into (1 the first; chart sheets
// are counted apart).
std::string WorksheetPartName(int n);
