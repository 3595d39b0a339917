// PIC records read: one record at a time, as a list of records, and as the plain list of
// drawing operations the picture writers take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The page our own writer draws on, in page units; y counts up from the bottom.
constexpr int PicPageWidth = 3400;
constexpr int PicPageHeight = 2300;

struct PicPoint {
  int X = 0;
  int Y = 0;  // counted up from the bottom of the page
  bool operator==(const PicPoint&) const = default;
};

// A text as its record places it.
struct PicText {
  PicPoint At;        // the current point when the text was written
  int Turns = 0;      // quarter turns counter-clockwise, 0-3
  int Anchor = 0;     // the anchor code: where At lies on the text's box
  int SizeWidth = 0;  // the words of the last size record
  int SizeHeight = 0;
  std::string Bytes;  // the characters, code page 437, never empty
};

enum class PicOpKind {
  Polyline,  // a move and the draws after it, in one colour
  Polygon,   // a filled area: its vertices, the first not repeated
  Text,
};

struct PicOp {
  PicOpKind Kind = PicOpKind::Polyline;
  int Colour = 0;                // the colour code 0-15 it is drawn in
  std::vector<PicPoint> Points;  // Polyline (at least two) and Polygon (at least one)
  PicText Text;                  // Text only
};

struct PicDrawing {
  PicPoint HeaderExtent;   // the largest point the header says the picture reaches
  std::vector<PicOp> Ops;  // in the order of the records
  std::string Problem;     // empty, or what stopped the reading, with its byte offset
};

// One record as the file holds it.
struct PicRecord {
  uint8_t Opcode = 0;
  std::vector<PicPoint> Points;  // move, draw: the point; size: (width, height); polygon: vertices
  uint8_t Direction = 0;         // text: quarter turns in the high nibble, the anchor code below
  std::string Text;              // text: the characters, code page 437 (perhaps none)
  int Colour = -1;               // colour records: the colour code 0-15
};

enum class PicRecordResult {
  Read,      // a record of a known kind, whole
  CutShort,  // the bytes end inside the record
  Unknown,   // a byte that begins no record
};

// Reads the record that starts at offset at, and moves at past it (past the one byte of an
// unknown record; to the end of the bytes for a record cut short). At most the bytes there are.
PicRecordResult ReadPicRecord(const std::vector<uint8_t>& pic, std::size_t& at, PicRecord& record);

struct PicRecordList {
  std::vector<PicRecord> Records;  // up to and including the end record
  std::string Problem;             // empty, or what stopped the reading, with its byte offset
};

// Why the bytes do not begin as a PIC file does ("not a PIC file: ..."), or empty.
std::string PicHeaderProblem(const std::vector<uint8_t>& pic);

// Reads the records of a PIC file (its whole bytes) after its header, up to its end record,
// and checks that only padding follows.
PicRecordList ReadPicRecords(const std::vector<uint8_t>& pic);

// Reads every record of a PIC file (its whole bytes). A damaged file still gives the
// operations up to the damage, and a Problem that names it.
PicDrawing ReadPic(const std::vector<uint8_t>& pic);
