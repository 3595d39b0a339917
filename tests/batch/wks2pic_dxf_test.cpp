// wks2pic --dxf on the example worksheets: one DXF drawing beside every PIC file, holding
// an entity for every text, line and fill of the PIC records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch/wks2pic.h"
#include "pictures/pic_reader.h"
#include "pictures/pic_text_layout.h"
#include "support/dxf_capture.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Counts {
  std::size_t Texts = 0;
  std::size_t Polylines = 0;  // lines, and the outlines of fills
  std::size_t Fills = 0;
};

Counts CountsOfPic(const PicDrawing& drawing) {
  Counts c;
  for (const PicOp& op : drawing.Ops) {
    PicTextLayout layout;
    switch (op.Kind) {
      case PicOpKind::Text: c.Texts += LayOutPicText(op.Text, layout) ? 1 : 0; break;
      case PicOpKind::Polyline: ++c.Polylines; break;
      case PicOpKind::Polygon:
        c.Fills += op.Points.size() >= 3 ? 1 : 0;
        c.Polylines += op.Points.size() >= 2 ? 1 : 0;
        break;
    }
  }
  return c;
}

}  // namespace

TEST(Wks2PicDxf, EveryExampleGraphBecomesADrawingOfItsRecords) {
  for (const char* worksheet : {"SALES.WKS", "GROWTH.WKS"}) {
    SCOPED_TRACE(worksheet);
    std::string out = ScratchDirectory(std::string("wks2pic_dxf_") + worksheet);
    std::ostringstream printed;
    std::ostringstream messages;
    int code =
        batch::RunWks2Pic({SourcePath(std::string("examples/") + worksheet), "--out", out, "--dxf"},
                          printed, messages);
    EXPECT_EQ(code, 0) << messages.str();
    EXPECT_EQ(messages.str(), "");
    std::vector<std::string> lines = Lines(printed.str());
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.size() % 2, 0u) << printed.str();
    for (std::size_t i = 0; i < lines.size(); i += 2) {
      const std::string& pic = lines[i];
      SCOPED_TRACE(pic);
      ASSERT_EQ(fs::path(lines[i + 1]), fs::path(pic).replace_extension(".dxf"));
      PicDrawing drawing = ReadPic(FileBytes(pic));
      ASSERT_EQ(drawing.Problem, "");
      Counts expected = CountsOfPic(drawing);
      EXPECT_GT(expected.Texts, 0u);
      DxfCapture dxf = ReadDxfFile(lines[i + 1]);
      ASSERT_TRUE(dxf.Read);
      EXPECT_EQ(dxf.Texts.size(), expected.Texts);
      EXPECT_EQ(dxf.Polylines.size(), expected.Polylines);
      EXPECT_EQ(dxf.Hatches.size(), expected.Fills);
    }
  }
}
