// Worksheet format bytes as number format codes, and the default format of the worksheet.
#include <gtest/gtest.h>

#include "workbook/number_formats.h"

namespace {

TEST(NumberFormats, EveryFormatClass) {
  struct Case {
    uint8_t Format;
    const char* Code;
  };
  const Case cases[] = {
      {0x00, "0"},
      {0x02, "0.00"},
      {0x82, "0.00"},  // the protection bit changes nothing
      {0x0F, "0.000000000000000"},
      {0x13, "0.000E+00"},
      {0x20, "$#,##0_);($#,##0)"},
      {0x22, "$#,##0.00_);($#,##0.00)"},
      {0x31, "0.0%"},
      {0x40, "#,##0_);(#,##0)"},
      {0x42, "#,##0.00_);(#,##0.00)"},
      {0x55, ""},  // classes 5 and 6: general
      {0x66, ""},
      {0x70, ""},  // +/- bars: no format code draws them
      {0x71, ""},
      {0x72, "d-mmm-yy"},
      {0x73, "d-mmm"},
      {0x74, "mmm-yy"},
      {0x75, "@"},
      {0x76, ";;;"},
      {0x77, "h:mm:ss AM/PM"},
      {0x78, "h:mm AM/PM"},
      {0x79, "m/d/yy"},
      {0x7A, "d/m/yy"},
      {0x7B, "hh:mm:ss"},
      {0x7C, "hh:mm"},
      {0x7D, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormatCode(c.Format), c.Code) << "format byte " << int(c.Format);
  }
}

TEST(NumberFormats, ACellWithoutFormatTakesTheWorksheetDefault) {
  struct Case {
    uint8_t Cell;
    std::optional<uint8_t> Default;
    uint8_t Shown;
  };
  const Case cases[] = {
      {0xFF, 0x22, 0x22},                              // protected, default format
      {0x7F, 0x22, 0x22}, {0x7F, std::nullopt, 0x71},  // no window record: general
      {0xFF, 0x7F, 0x71},  // a default that is itself "default": general
      {0x02, 0x22, 0x02},  // a format of its own
      {0x7E, 0x22, 0x7E},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectiveFormat(c.Cell, c.Default), c.Shown) << "cell format " << int(c.Cell);
  }
}

}  // namespace
