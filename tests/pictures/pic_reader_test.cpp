// The PIC reader one record at a time: what each record holds, where the next begins, and
// records cut short or unknown.
#include "pictures/pic_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/pic_writer.h"
#include "support/pic_capture.h"

namespace {

TEST(PicReader, EachRecordAndWhereTheNextBegins) {
  struct TestCase {
    const char* Bytes;
    PicRecordResult Result;
    std::size_t Next;              // where the reading goes on
    std::vector<PicPoint> Points;  // of a record read whole
    std::string Text;
    int Colour;
  };
  const TestCase cases[] = {
      {"B3", PicRecordResult::Read, 1, {}, "", 3},
      {"A0 00 64 FF 9C", PicRecordResult::Read, 5, {{100, -100}}, "", -1},
      {"AC 00 28 00 3C", PicRecordResult::Read, 5, {{40, 60}}, "", -1},
      {"A8 17 41 42 00 60", PicRecordResult::Read, 5, {}, "AB", -1},
      {"D0 01 00 01 00 02 00 03 00 04", PicRecordResult::Read, 10, {{1, 2}, {3, 4}}, "", -1},
      {"A7 01 60", PicRecordResult::Read, 2, {}, "", -1},
      {"60 1A", PicRecordResult::Read, 1, {}, "", -1},
      {"A2 00 01 00", PicRecordResult::CutShort, 4, {}, "", -1},
      {"A8 05 41 42", PicRecordResult::CutShort, 4, {}, "", -1},
      {"D0 02 00 01 00 02", PicRecordResult::CutShort, 6, {}, "", -1},
      {"42 60", PicRecordResult::Unknown, 1, {}, "", -1},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Bytes);
    const std::vector<uint8_t> bytes = HexBytes(c.Bytes);
    std::size_t at = 0;
    PicRecord record;
    EXPECT_EQ(ReadPicRecord(bytes, at, record), c.Result);
    EXPECT_EQ(at, c.Next);
    if (c.Result != PicRecordResult::Read) continue;
    EXPECT_EQ(record.Points, c.Points);
    EXPECT_EQ(record.Text, c.Text);
    EXPECT_EQ(record.Colour, c.Colour);
  }
}

TEST(PicReader, RecordsRunToTheEndRecordAndDrawingsFoldThem) {
  std::vector<uint8_t> pic(PicHeader.begin(), PicHeader.end());
  const std::vector<uint8_t> body =
      HexBytes("B2 A0 00 0A 00 14 A2 00 1E 00 28 A8 05 58 00 60 1A 00");
  pic.insert(pic.end(), body.begin(), body.end());
  const PicRecordList list = ReadPicRecords(pic);
  EXPECT_EQ(list.Problem, "");
  ASSERT_EQ(list.Records.size(), 5u);
  EXPECT_EQ(list.Records.back().Opcode, PicEndRecord);

  const PicDrawing drawing = ReadPic(pic);
  ASSERT_EQ(drawing.Ops.size(), 2u);
  EXPECT_EQ(drawing.Ops[0].Kind, PicOpKind::Polyline);
  EXPECT_EQ(drawing.Ops[0].Colour, 2);
  EXPECT_EQ(drawing.Ops[0].Points, (std::vector<PicPoint>{{10, 20}, {30, 40}}));
  EXPECT_EQ(drawing.Ops[1].Text.At, (PicPoint{30, 40}));
  EXPECT_EQ(drawing.Ops[1].Text.Bytes, "X");

  pic.push_back(0x41);  // not padding
  EXPECT_EQ(ReadPicRecords(pic).Problem,
            "unexpected byte 41h at offset 35 (23h) after the end record");
}

}  // namespace
