// LMBCS texts of the later releases' files: groups, the default group, texts cut short.
#include "util/lmbcs.h"

#include <gtest/gtest.h>

namespace {

LmbcsText Decode(const std::string& bytes, uint8_t group = 1) {
  return LmbcsToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), group);
}

TEST(LmbcsTest, GroupsAndTheDefaultGroup) {
  struct Case {
    std::string Bytes;
    uint8_t Group;
    std::string Expected;
  };
  // clang-format off
  const Case cases[] = {
      {"Sales 1998", 1, "Sales 1998"},
      {"Caf\x82", 1, "Caf\u00e9"},                  // the default group's code page 850
      {"\xC2", 5, "\u0412"},                        // a file of Cyrillic default (1251)
      {"\x01\x82", 5, "\u00e9"},                    // a group byte overrides the default
      {"\x05\xC0\x05\xE1", 1, "\u0410\u0431"},      // Cyrillic in a Latin file
      {"\x02\xD6", 1, "\u03b1"},                    // Greek (851)
      {"\x06\xA5", 1, "\u0105"},                    // Latin-2 (852)
      {"\x03\xE0", 1, "\u05d0"},                    // Hebrew (1255)
      {"\x01\x1E\x01\x1F", 1, "\u25b2\u25bc"},      // group 1's own symbols below 20h
      {"\x0F\x29", 1, "\t"},                        // the control group: 29h less 20h
      {"\x14\x20\xAC", 1, "\u20ac"},                // Unicode, high byte first
      {"\x14\xF6\x4E", 1, "\u4e00"},                // F6h xx: U+xx00
      {"\x12\xA4\x40", 1, "\u4e00"},                // Big5
      {"\x10\x10\xB1", 1, "\uff71"},                // a doubled group byte: one byte of 932
      {"a\tb\rc\nd", 1, "a\tb\rc\nd"},
      {"\x07x", 1, "\ufffd"},                       // an unused group and its byte
      {"\x14\xD8\x01", 1, "\ufffd"},                // half a surrogate pair
  };
  // clang-format on
  for (const Case& c : cases) {
    LmbcsText text = Decode(c.Bytes, c.Group);
    EXPECT_EQ(text.Utf8, c.Expected) << c.Bytes;
    EXPECT_FALSE(text.RunsPastEnd) << c.Bytes;
  }
}

TEST(LmbcsTest, UnknownCharactersAreCounted) {
  EXPECT_EQ(Decode("\x07x\x0Cy").Unknown, 2);
  EXPECT_EQ(Decode("\x01\x41").Unknown, 1);  // group 1's extra symbols above 20h
  EXPECT_EQ(Decode("plain").Unknown, 0);
}

TEST(LmbcsTest, CharactersCutByTheTextsEndStopThere) {
  const std::string cut[] = {"ab\x01", "ab\x14\x20", "ab\x12\xA4",
                             "ab\x0F", "ab\x10\x10", "ab\x15\x01"};
  for (const std::string& bytes : cut) {
    LmbcsText text = Decode(bytes);
    EXPECT_TRUE(text.RunsPastEnd) << bytes;
    EXPECT_EQ(text.Utf8, "ab\ufffd") << bytes;
  }
}

TEST(LmbcsTest, AnUnknownDefaultGroupReadsAsGroupOne) {
  EXPECT_EQ(Decode("\x82", 0).Utf8, "\u00e9");
  EXPECT_EQ(Decode("\x82", 0x1F).Utf8, "\u00e9");
}

}  // namespace
