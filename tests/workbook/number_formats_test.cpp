// Worksheet format bytes as number format codes, and the default format of the worksheet.
#include <gtest/gtest.h>

#include <sstream>

#include "support/test_paths.h"
#include "support/wks_builder.h"
#include "support/workbook_fixture.h"
#include "util/number_format.h"
#include "util/real48.h"
#include "workbook/number_formats.h"

namespace {

constexpr uint8_t NumberWidth = 7;  // every number but a Y-axis label

// A cell's text as the program shows it, blanks at either end left out.
std::string ProgramText(double value, uint8_t format) {
  std::string text = FormatValue(TruncatedReal48Value(value), NumberWidth, format);
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Gnumeric's text for a cell: its minus sign and the room "_)" keeps for a bracket are the
// program's hyphen and nothing.
std::string SpreadsheetText(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  for (std::size_t at; (at = text.find("\u2212")) != std::string::npos;) text.replace(at, 3, "-");
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each format byte's code shows a workbook cell as the program shows the cell, judged by
// what a spreadsheet makes of the code against FormatValue. Where the two part on purpose
// the case says what the workbook shows and why.
TEST(NumberFormats, TheWorkbookShowsEachCellAsTheProgramDoes) {
  if (!HasGnumeric()) GTEST_SKIP() << "gnumeric's ssconvert is missing";
  struct Case {
    uint8_t Format;
    double Value;
    const char* Shown;  // the workbook's text where it is not the program's, or none
    const char* Why;
  };
  // clang-format off
  const Case cases[] = {
      {0x00, 1234.5, nullptr, ""},
      {0x00, -2.5, nullptr, ""},
      {0x02, 1234.5, nullptr, ""},
      {0x02, -0.25, nullptr, ""},
      {0x82, 0.125, nullptr, ""},
      {0x0F, 3.5, "3.500000000000000", "the program shows no more than 11 decimals"},
      {0x13, -0.25, nullptr, ""},
      {0x13, 1234.5, "1.235E+03", "the program's width counts a sign, so positive numbers get a digit fewer"},
      {0x20, 1234.5, nullptr, ""},
      {0x22, -0.25, nullptr, ""},
      {0x22, 31412.75, nullptr, ""},
      {0x31, 0.125, nullptr, ""},
      {0x31, -1.5, nullptr, ""},
      {0x40, 31412.75, nullptr, ""},
      {0x42, -1234.5, nullptr, ""},
      {0x72, 31412.75, nullptr, ""},
      {0x72, 4000.5, nullptr, ""},
      {0x72, 1234.5, "18-May-03", "the program drops the leading zero of the years 1900 to 1909"},
      {0x73, 31412.75, nullptr, ""},
      {0x74, 31412.75, "Dec-85", "the program parts month and year with a blank"},
      {0x79, 31412.75, nullptr, ""},
      {0x7A, 31412.75, nullptr, ""},
      {0x77, 0.125, "3:00:00 AM", "the program's labels have no time formats: they show the number"},
      {0x78, 0.75, "6:00 PM", "as above"},
      {0x7B, 0.75, "18:00:00", "as above"},
      {0x7C, 0.125, "03:00", "as above"},
  };
  // clang-format on
  WksBuilder sheet;
  sheet.Bof();
  for (uint16_t row = 0; row < std::size(cases); ++row) {
    sheet.Number(WksCell(0, row), cases[row].Value, cases[row].Format);
  }
  sheet.Eof();
  std::string path = ScratchDirectory("workbook_number_formats") + "/FORMATS.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path);
  ASSERT_TRUE(report.Written) << report.Error;
  std::vector<std::string> rows = ShownByGnumeric(path);
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("format byte " + std::to_string(c.Format) + ", " + std::to_string(c.Value));
    std::string program = ProgramText(c.Value, c.Format);
    EXPECT_EQ(SpreadsheetText(rows[row]), c.Shown != nullptr ? c.Shown : program) << c.Why;
    if (c.Shown != nullptr) {
      EXPECT_NE(program, c.Shown) << "no longer a difference";
    }
  }
}

// What no spreadsheet shows as the program does keeps a code of its own: General for the
// +/- bars and the general format, the text and hidden formats.
TEST(NumberFormats, FormatsThatShowNoNumberAlike) {
  struct Case {
    uint8_t Format;
    const char* Code;
  };
  const Case cases[] = {{0x55, ""}, {0x70, ""}, {0x71, ""}, {0x75, "@"}, {0x76, ";;;"}, {0x7D, ""}};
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
