// Fields of the worksheet file's records, decoded from their bytes alone, for the record walk.
#pragma once

#include <cstdint>
#include <string>

#include "util/little_endian.h"
#include "worksheet/file_family.h"
#include "worksheet/wks_records.h"

// The address and format byte that open a cell record.
struct CellHeaderFields {
  uint8_t Format = 0xFF;  // 0FFh, the default format, where the header holds none
  int16_t Column = 0;     // as the record holds it (may lie outside the sheet)
  int16_t Row = 0;
};

// The bytes of a cell header in files of family: a Quattro Pro notebook's is longer.
inline int CellHeaderBytesOf(FileFamily family) {
  return family == FileFamily::QuattroDosPages ? wks::PagedCellHeaderBytes : wks::CellHeaderBytes;
}

// The header at bytes, which holds CellHeaderBytesOf(family) of them. A notebook's cell
// names its style, not a format: the cell takes the default format. Inline: every cell of
// a load passes here.
inline CellHeaderFields DecodeCellHeader(FileFamily family, const uint8_t* bytes) {
  CellHeaderFields header;
  if (family == FileFamily::QuattroDosPages) {
    header.Column = bytes[0];
    header.Row = LittleEndianInt16(bytes + 2);
  } else {
    header.Format = bytes[0];
    header.Column = LittleEndianInt16(bytes + 1);
    header.Row = LittleEndianInt16(bytes + 3);
  }
  return header;
}

// Quattro's label after the cell header: the prefix character, then the text with its
// length byte before it, cut to the count bytes there are. Empty when count is below 2.
std::string DecodeQuattroLabel(const uint8_t* bytes, int count);

// A graph name field (16 bytes) as the file stores it: up to its first zero byte among the
// first 15.
std::string DecodeGraphName(const uint8_t* field);
