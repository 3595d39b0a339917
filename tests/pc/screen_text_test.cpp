// Screens as text: glyphs and attributes of the cells, and golden files written once, then
// compared line by line.
#include "support/screen_text.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

pc::Display DisplayWith(int row, int column, uint8_t ch, uint8_t attr) {
  pc::Display display;
  display.Cells.fill(0x0720);
  display.Cells[row * pc::TextColumns + column] = static_cast<uint16_t>(ch | (attr << 8));
  return display;
}

TEST(ScreenText, LinesShowGlyphsAndAttributesShowHex) {
  pc::Display display = DisplayWith(0, 0, 0xDA, 0x70);
  display.Cells[1] = 0x17C4;
  display.Cells[24 * 80 + 79] = 0xC0D9;
  const std::vector<std::string> lines = ScreenLines(display);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "┌─" + std::string(78, ' '));
  EXPECT_EQ(lines[24], std::string(79, ' ') + "┘");
  const std::vector<std::string> attributes = AttributeLines(display);
  ASSERT_EQ(attributes.size(), 25u);
  EXPECT_EQ(attributes[0].size(), 160u);
  EXPECT_EQ(attributes[0].substr(0, 6), "701707");
  EXPECT_EQ(attributes[24].substr(156), "07C0");
}

TEST(ScreenText, AMissingGoldenFileFailsUntilItIsMadeOnPurpose) {
  if (const char* update = std::getenv("PLOTGEN_UPDATE_GOLDEN");
      update && std::string(update) == "1") {
    GTEST_SKIP() << "golden files are being rewritten";
  }
  const std::string dir = ScratchDirectory("pc_screen_text_golden");
  const std::string relative = fs::relative(fs::path(dir) / "screen.txt", SourcePath("")).string();
  const std::vector<std::string> lines = {"first", "second ─", "third"};
  EXPECT_NONFATAL_FAILURE(ExpectMatchesGolden(lines, relative),
                          "PLOTGEN_UPDATE_GOLDEN=1 ctest --test-dir build -R "
                          "'^ScreenText.AMissingGoldenFileFailsUntilItIsMadeOnPurpose$'");
  EXPECT_FALSE(fs::exists(fs::path(dir) / "screen.txt")) << "a test never writes its golden file";

  ASSERT_EQ(setenv("PLOTGEN_UPDATE_GOLDEN", "1", 1), 0);
  ExpectMatchesGolden(lines, relative);
  unsetenv("PLOTGEN_UPDATE_GOLDEN");
  std::ifstream written(dir + "/screen.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(written)),
                         std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "first\nsecond ─\nthird\n");

  ExpectMatchesGolden(lines, relative);  // same lines: no failure
  EXPECT_NONFATAL_FAILURE(ExpectMatchesGolden({"first", "second", "third"}, relative),
                          "golden: |second ─|");
  EXPECT_NONFATAL_FAILURE(ExpectMatchesGolden({"first", "second ─"}, relative),
                          "actual: |<no line>|");
}

}  // namespace
