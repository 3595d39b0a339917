// Telling a file's family from its first record, and the refusals of the unread families.
#include "worksheet/file_family.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/wks_builder.h"

namespace {

std::vector<uint8_t> WorksheetStart(uint16_t version) { return WksBuilder().Bof(version).Bytes(); }

std::vector<uint8_t> WorkbookStart(uint16_t version) {
  return WksBuilder().WorkbookBof(version).Bytes();
}

TEST(FileFamilyTest, TheFirstRecordTellsTheFamily) {
  struct TestCase {
    const char* Name;
    std::vector<uint8_t> Start;
    FileFamily Family;
    bool Read;
    const char* Kind;
  };
  const TestCase cases[] = {
      {"WKS", WorksheetStart(0x0404), FileFamily::Release1A, true, "a 1-2-3 release 1A worksheet"},
      {"WRK", WorksheetStart(0x0405), FileFamily::Symphony, true, "a Symphony worksheet"},
      {"WK1", WorksheetStart(0x0406), FileFamily::Release2, true, "a 1-2-3 release 2 worksheet"},
      {"WQ1", WorksheetStart(0x5120), FileFamily::QuattroDos, true, "a Quattro Pro worksheet"},
      {"WQ2", WorksheetStart(0x5121), FileFamily::QuattroDosPages, true, "a Quattro Pro notebook"},
      {"unknown word", WorksheetStart(0x0407), FileFamily::OtherVersion, true,
       "a worksheet of an unknown version"},
      {"FMT", WorksheetStart(0x8006), FileFamily::Release2Format, false,
       "a 1-2-3 release 2 format file"},
      {"WB1", WorksheetStart(0x1001), FileFamily::QuattroWindows, false,
       "a Quattro Pro for Windows notebook"},
      {"WB2, the WK4 word in a 2-byte BOF", WorksheetStart(0x1002), FileFamily::QuattroWindows,
       false, "a Quattro Pro for Windows notebook"},
      {"WB3", WorksheetStart(0x1007), FileFamily::QuattroWindows, false,
       "a Quattro Pro for Windows notebook"},
      {"WK3", WorkbookStart(0x1000), FileFamily::Release3, false, "a 1-2-3 release 3 workbook"},
      {"WK4", WorkbookStart(0x1002), FileFamily::Release3, false,
       "a 1-2-3 release 4 or 5 workbook"},
      {".123", WorkbookStart(0x1003), FileFamily::Release3, false, "a 1-2-3 97 or later workbook"},
      {".123 of 1005h", WorkbookStart(0x1005), FileFamily::Release3, false,
       "a 1-2-3 97 or later workbook"},
      {"26-byte BOF, other word", WorkbookStart(0x0406), FileFamily::Release3, false,
       "a 1-2-3 release 3 or later file"},
      {"FM3", WorkbookStart(0x8007), FileFamily::Release3Format, false,
       "a 1-2-3 release 3 format file"},
      {"Works",
       {0xFF, 0x00, 0x02, 0x00, 0x04, 0x04},
       FileFamily::WorksSpreadsheet,
       false,
       "a Works spreadsheet"},
      {"Works database",
       {0x20, 0x54, 0x02, 0x00, 0x00, 0x00},
       FileFamily::WorksDatabase,
       false,
       "a Works database"},
      {"Works for Windows database",
       {0xFF, 0x54, 0x02, 0x00, 0x00, 0x00},
       FileFamily::WorksDatabase,
       false,
       "a Works database"},
      {"OLE2 compound file",
       {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1},
       FileFamily::CompoundDocument,
       false,
       "an OLE2 compound file (Quattro Pro 9 or later)"},
      // The first record of no family: not a worksheet.
      {"no BOF", WksBuilder().Number("A1", 1).Bytes(), FileFamily::NoBof, false, ""},
      {"BOF of 4 bytes",
       {0x00, 0x00, 0x04, 0x00, 0x00, 0x10, 0x04, 0x00},
       FileFamily::NoBof,
       false,
       ""},
      {"BOF cut after its length", {0x00, 0x00, 0x02, 0x00}, FileFamily::NoBof, false, ""},
      {"text", {'N', 'o', 't', 'e', 's', ':'}, FileFamily::NoBof, false, ""},
      {"one byte", {0x00}, FileFamily::NoBof, false, ""},
      {"empty", {}, FileFamily::NoBof, false, ""},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FamilyTest test = TellFileFamily(c.Start.data(), c.Start.size());
    EXPECT_EQ(test.Family, c.Family);
    EXPECT_EQ(test.Read, c.Read);
    EXPECT_EQ(test.Kind, c.Kind);
  }
}

TEST(FileFamilyTest, OnlyTheFirstSixBytesCount) {
  std::vector<uint8_t> wk1 = WksBuilder().Bof(0x0406).Number("A1", 1).Bytes();
  EXPECT_EQ(TellFileFamily(wk1.data(), FamilyTestBytes).Family, FileFamily::Release2);
  FamilyTest version = TellFileFamily(wk1.data(), wk1.size());
  EXPECT_EQ(version.Version, 0x0406);
  EXPECT_EQ(VersionWordText(0x0A07), "0A07h");
}

TEST(FileFamilyTest, EveryRefusalFitsTheErrorLine) {
  constexpr std::size_t ErrorLineChars = 78;  // the error line, from column 1
  const std::vector<uint8_t> starts[] = {
      WorksheetStart(0x8006),
      WorksheetStart(0x1001),
      WorkbookStart(0x1000),
      WorkbookStart(0x1002),
      WorkbookStart(0x1004),
      WorkbookStart(0x2000),
      WorkbookStart(0x8007),
      {0xFF, 0x00, 0x02, 0x00, 0x04, 0x04},
      {0x20, 0x54, 0x02, 0x00, 0x00, 0x00},
      {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1},
  };
  for (const std::vector<uint8_t>& start : starts) {
    FamilyTest test = TellFileFamily(start.data(), start.size());
    std::string message = RefusalMessage(test);
    SCOPED_TRACE(message);
    EXPECT_FALSE(test.Read);
    EXPECT_EQ(message, "Not a 1-2-3 worksheet (" + test.Kind + ")");
    std::string line = "*** " + ScreenRefusalMessage(test) + " ***, Press [ESC] to Continue";
    EXPECT_LE(line.size(), ErrorLineChars) << line << ": the error line holds it whole";
  }
  EXPECT_EQ(RefusalMessage(TellFileFamily(WorkbookStart(0x1000).data(), FamilyTestBytes)),
            "Not a 1-2-3 worksheet (a 1-2-3 release 3 workbook)");
  const uint8_t text[] = {'N', 'O', 'T', 'E', 'S', '\n'};
  EXPECT_EQ(RefusalMessage(TellFileFamily(text, sizeof text)), "Not a worksheet");
}

}  // namespace
