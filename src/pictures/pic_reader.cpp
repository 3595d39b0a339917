// PIC records read: one record at a time, as a list of records, and as drawing operations.
#include "pictures/pic_reader.h"

#include <array>
#include <cstdio>

#include "gfx/pic_writer.h"

namespace {

// Only the opening bytes mark a PIC file; the rest of the header may differ between the
// programs that wrote them, and nothing drawn depends on it.
constexpr std::size_t PicSignatureBytes = 2;
// The header ends with the extent: the largest x, then the largest y, as words.
constexpr std::size_t HeaderExtentOffset = 13;

// Record opcodes beyond the drawing records of gfx/pic_writer.h.
constexpr uint8_t FixedOp = 0xA7;         // one operand byte, no drawing
constexpr uint8_t OtherPolygonOp = 0x30;  // the same operands as D0h
// Colour records are B0h to BFh: the colour in the low nibble.
constexpr uint8_t ColourOpMask = 0xF0;
constexpr uint8_t ColourCodeMask = 0x0F;
// Bytes that may pad a file after its end record.
constexpr uint8_t EndOfFilePad = 0x1A;
constexpr uint8_t ZeroPad = 0x00;

constexpr int PointBytes = 4;
constexpr int SizeBytes = 4;

// Text direction byte: anchor code in the low nibble, quarter turns above it.
constexpr uint8_t AnchorMask = 0x0F;
constexpr int TurnShift = 4;
constexpr uint8_t TurnMask = 0x03;

// The size the texts have before a file's first size record: the PIC character cell.
constexpr int DefaultCharWidth = 40;
constexpr int DefaultCharHeight = 60;

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*Xh", digits, value);
  return text;
}

std::string OffsetText(std::size_t offset) {
  return std::to_string(offset) + " (" + Hex(static_cast<unsigned>(offset), 2) + ")";
}

// The bytes of one record, read front to back; no read goes past their end.
struct RecordBytes {
  const std::vector<uint8_t>& Bytes;
  std::size_t& At;

  bool Has(std::size_t count) const { return Bytes.size() - At >= count; }
  uint8_t Byte() { return Bytes[At++]; }
  // A 16-bit two's complement word, high byte first.
  int Word() {
    uint16_t high = Byte();
    uint16_t low = Byte();
    return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
  }
  PicPoint Point() {
    PicPoint p;
    p.X = Word();
    p.Y = Word();
    return p;
  }
};

PicRecordResult CutShort(RecordBytes& in) {
  in.At = in.Bytes.size();
  return PicRecordResult::CutShort;
}

// The text operands: the direction byte, then the characters up to a zero byte.
PicRecordResult ReadTextOperands(RecordBytes& in, PicRecord& record) {
  if (!in.Has(1)) return CutShort(in);
  record.Direction = in.Byte();
  while (in.Has(1)) {
    uint8_t ch = in.Byte();
    if (ch == 0) return PicRecordResult::Read;
    record.Text += static_cast<char>(ch);
  }
  return CutShort(in);
}

PicRecordResult ReadPolygonOperands(RecordBytes& in, PicRecord& record) {
  if (!in.Has(1)) return CutShort(in);
  std::size_t count = std::size_t{in.Byte()} + 1;
  if (!in.Has(count * PointBytes)) return CutShort(in);
  for (std::size_t i = 0; i < count; ++i) record.Points.push_back(in.Point());
  return PicRecordResult::Read;
}

PicRecordResult ReadPointOperand(RecordBytes& in, PicRecord& record) {
  if (!in.Has(PointBytes)) return CutShort(in);
  record.Points.push_back(in.Point());
  return PicRecordResult::Read;
}

// The state of the picture while its records are folded into operations.
struct DrawState {
  PicPoint Current;                  // the current point
  int Colour = 0;                    // the current colour code 0-15
  int CharWidth = DefaultCharWidth;  // words of the last size record
  int CharHeight = DefaultCharHeight;
  PicOp Path;          // the open polyline: a move and the draws after it
  PicDrawing Drawing;  // what has been made so far
};

void EndPath(DrawState& s) {
  if (s.Path.Points.size() >= 2) s.Drawing.Ops.push_back(s.Path);
  s.Path.Points.clear();
}

void DrawTo(DrawState& s, const PicPoint& p) {
  if (s.Path.Points.empty()) {
    s.Path.Kind = PicOpKind::Polyline;
    s.Path.Colour = s.Colour;
    s.Path.Points.push_back(s.Current);
  }
  s.Path.Points.push_back(p);
  s.Current = p;
}

void AddText(DrawState& s, const PicRecord& record) {
  if (record.Text.empty()) return;
  PicOp op;
  op.Kind = PicOpKind::Text;
  op.Colour = s.Colour;
  op.Text.At = s.Current;
  op.Text.Turns = (record.Direction >> TurnShift) & TurnMask;
  op.Text.Anchor = record.Direction & AnchorMask;
  op.Text.SizeWidth = s.CharWidth;
  op.Text.SizeHeight = s.CharHeight;
  op.Text.Bytes = record.Text;
  s.Drawing.Ops.push_back(op);
}

void AddPolygon(DrawState& s, const PicRecord& record) {
  PicOp op;
  op.Kind = PicOpKind::Polygon;
  op.Colour = s.Colour;
  op.Points = record.Points;
  s.Drawing.Ops.push_back(op);
}

// One record's part in the drawing.
void Fold(DrawState& s, const PicRecord& record) {
  if (record.Colour >= 0) {
    EndPath(s);
    s.Colour = record.Colour;
    return;
  }
  switch (record.Opcode) {
    case PicMoveRecord:
      EndPath(s);
      s.Current = record.Points.front();
      break;
    case PicDrawRecord: DrawTo(s, record.Points.front()); break;
    case PicSizeRecord:
      s.CharWidth = record.Points.front().X;
      s.CharHeight = record.Points.front().Y;
      break;
    case PicTextRecord:
      EndPath(s);
      AddText(s, record);
      break;
    case PicPolygonRecord:
    case OtherPolygonOp:
      EndPath(s);
      AddPolygon(s, record);
      break;
    case PicEndRecord: EndPath(s); break;
    default: break;
  }
}

// After the end record only padding may follow; the problem of anything else, or empty.
std::string PaddingProblem(const std::vector<uint8_t>& pic, std::size_t at) {
  for (; at < pic.size(); ++at) {
    uint8_t b = pic[at];
    if (b != EndOfFilePad && b != ZeroPad) {
      return "unexpected byte " + Hex(b, 2) + " at offset " + OffsetText(at) +
             " after the end record";
    }
  }
  return "";
}

}  // namespace

std::string PicHeaderProblem(const std::vector<uint8_t>& pic) {
  for (std::size_t i = 0; i < PicHeader.size(); ++i) {
    if (i >= pic.size()) {
      return "not a PIC file: it ends at offset " + OffsetText(i) + " inside the header";
    }
    if (i < PicSignatureBytes && pic[i] != PicHeader[i]) {
      return "not a PIC file: the header holds " + Hex(pic[i], 2) + " at offset " + OffsetText(i) +
             " where " + Hex(PicHeader[i], 2) + " belongs";
    }
  }
  return "";
}

PicRecordResult ReadPicRecord(const std::vector<uint8_t>& pic, std::size_t& at, PicRecord& record) {
  record = PicRecord{};
  RecordBytes in{pic, at};
  if (!in.Has(1)) return PicRecordResult::CutShort;
  record.Opcode = in.Byte();
  if ((record.Opcode & ColourOpMask) == PicColourRecord) {
    record.Colour = record.Opcode & ColourCodeMask;
    return PicRecordResult::Read;
  }
  switch (record.Opcode) {
    case PicMoveRecord:
    case PicDrawRecord: return ReadPointOperand(in, record);
    case FixedOp:
      if (!in.Has(1)) return CutShort(in);
      in.Byte();
      return PicRecordResult::Read;
    case PicSizeRecord:
      if (!in.Has(SizeBytes)) return CutShort(in);
      record.Points.push_back(in.Point());
      return PicRecordResult::Read;
    case PicTextRecord: return ReadTextOperands(in, record);
    case PicPolygonRecord:
    case OtherPolygonOp: return ReadPolygonOperands(in, record);
    case PicEndRecord: return PicRecordResult::Read;
    default: return PicRecordResult::Unknown;
  }
}

PicRecordList ReadPicRecords(const std::vector<uint8_t>& pic) {
  PicRecordList list;
  list.Problem = PicHeaderProblem(pic);
  if (!list.Problem.empty()) return list;
  std::size_t at = PicHeader.size();
  for (;;) {
    const std::size_t start = at;
    if (start >= pic.size()) {
      list.Problem = "the file ends at offset " + OffsetText(start) + " without an end record";
      return list;
    }
    PicRecord record;
    switch (ReadPicRecord(pic, at, record)) {
      case PicRecordResult::CutShort:
        list.Problem = "the record " + Hex(pic[start], 2) + " at offset " + OffsetText(start) +
                       " is cut short by the end of the file";
        return list;
      case PicRecordResult::Unknown:
        list.Problem =
            "unknown record byte " + Hex(pic[start], 2) + " at offset " + OffsetText(start);
        return list;
      case PicRecordResult::Read: break;
    }
    list.Records.push_back(record);
    if (record.Opcode == PicEndRecord) {
      list.Problem = PaddingProblem(pic, at);
      return list;
    }
  }
}

namespace {

static_assert(HeaderExtentOffset + PointBytes == PicHeader.size());

// The extent a whole header gives; 0, 0 for a file too short to hold one.
PicPoint HeaderExtent(const std::vector<uint8_t>& pic) {
  if (pic.size() < PicHeader.size()) return PicPoint{};
  std::size_t at = HeaderExtentOffset;
  RecordBytes in{pic, at};
  return in.Point();
}

}  // namespace

PicDrawing ReadPic(const std::vector<uint8_t>& pic) {
  const PicRecordList list = ReadPicRecords(pic);
  DrawState s;
  s.Drawing.HeaderExtent = HeaderExtent(pic);
  for (const PicRecord& record : list.Records) Fold(s, record);
  EndPath(s);
  s.Drawing.Problem = list.Problem;
  return s.Drawing;
}
