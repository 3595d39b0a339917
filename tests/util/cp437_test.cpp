// Code page 437 glyphs: the box drawing, symbols and letters the screens and texts use.
#include "util/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, GlyphsOfTheBytesTheProgramDraws) {
  struct TestCase {
    uint8_t Byte;
    const char* Utf8;
  };
  const TestCase cases[] = {
      {0x00, " "}, {0x04, "♦"}, {0x1A, "→"}, {0x1B, "←"}, {0x41, "A"}, {0x7F, "⌂"},
      {0x81, "ü"}, {0xB3, "│"}, {0xC4, "─"}, {0xDA, "┌"}, {0xBF, "┐"}, {0xC0, "└"},
      {0xD9, "┘"}, {0xDD, "▌"}, {0xDE, "▐"}, {0xE1, "ß"}, {0xFE, "■"}, {0xFF, " "},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Byte));
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.Byte))), c.Utf8);
  }
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  for (int b = 1; b < 255; ++b) {
    if (b == 0x20) continue;
    SCOPED_TRACE(b);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b);
  }
  EXPECT_EQ(UnicodeToCp437(U'\u4E00'), -1);
}

TEST(Utf8SequenceLength, WholeSequencesOnly) {
  struct TestCase {
    std::string Text;
    std::size_t Length;
  };
  const TestCase cases[] = {
      {"a", 1},
      {"\xC3\xBC", 2},          // ü
      {"\xE2\x99\xA6", 3},      // ♦
      {"\xF0\x9F\x98\x80", 4},  // a four-byte code point
      {"\xFF", 0},              // never a lead
      {"\x80", 0},              // a continuation byte
      {"\xC3", 0},              // cut short
      {"\xC3"
       "a",
       0},                      // a lead without its continuation
      {"\xC0\xAF", 0},          // overlong two-byte form
      {"\xE0\x80\xAF", 0},      // overlong three-byte form
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"", 0},
  };
  for (const TestCase& c : cases) {
    EXPECT_EQ(Utf8SequenceLength(c.Text, 0), c.Length) << testing::PrintToString(c.Text);
  }
}

TEST(Utf8ToCp437, TheScreenShowsWhatCodePage437Has) {
  struct TestCase {
    std::string Utf8, Cp437;
  };
  const TestCase cases[] = {
      {"plain.wks", "plain.wks"},
      {"\xc3\xa4rger.wks", "\x84rger.wks"},  // ä
      {"\xe2\x94\x80", "\xc4"},              // a box line
      {"\xe6\x97\xa5.wks", "?.wks"},         // none in the code page
      {"\xff\xc3", "??"},                    // no UTF-8 at all
      {"\xf0\x9f\x98\x80x", "?x"},           // four bytes, one character
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Utf8);
    EXPECT_EQ(Utf8ToCp437(c.Utf8), c.Cp437);
  }
}
