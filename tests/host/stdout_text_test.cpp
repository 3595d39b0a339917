// The program's DOS standard output as the Linux terminal gets it.
#include "host/stdout_text.h"

#include <gtest/gtest.h>

namespace {

TEST(StdoutText, LineEndsGlyphsAndControlBytes) {
  struct TestCase {
    std::string Dos;
    std::string Utf8;
  };
  const TestCase cases[] = {
      {"This program to be used in conjuction with TABLIX and PLAN ARTISAN!\r\n",
       "This program to be used in conjuction with TABLIX and PLAN ARTISAN!\n"},
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb", "a\nb"},
      {"a\rb", "a\nb"},
      {"\r\n\r\n", "\n\n"},
      {"tab\there", "tab\there"},
      {"\xDA\xC4\xBF", "┌─┐"},
      {"M\x81nchen", "München"},
      {std::string("\x1B[2J", 4), "←[2J"},  // an escape sequence shows, it does not act
      {std::string("\x07\x00\x7F", 3), "• ⌂"},
      {"", ""},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Dos);
    EXPECT_EQ(host::DosStdoutToUtf8(c.Dos), c.Utf8);
  }
}

TEST(StdoutText, NoControlByteButLineEndAndTabReachesTheTerminal) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  for (unsigned char c : host::DosStdoutToUtf8(every)) {
    if (c == '\n' || c == '\t') continue;
    EXPECT_FALSE(c < 0x20 || c == 0x7F) << static_cast<int>(c);
  }
}

}  // namespace
