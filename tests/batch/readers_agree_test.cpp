// Every reader of a worksheet holds the same cells: the program's load, wks2pic --cells and
// the workbook of wks2xlsx, on damaged worksheets where the readers could go apart. Each
// rule for a damaged record is here once, through every reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "batch/wks2xlsx.h"
#include "support/cell_listing.h"
#include "support/program_cells.h"
#include "support/test_paths.h"
#include "support/wks2pic_run.h"
#include "support/wks_builder.h"
#include "support/workbook_fixture.h"
#include "support/worksheet_fixture.h"
#include "util/whole_file.h"
#include "worksheet/record_reader.h"
#include "worksheet/wks_records.h"
#include "worksheet/worksheet_records.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Header(uint16_t column, uint16_t row) {
  return {0xFF, static_cast<uint8_t>(column), static_cast<uint8_t>(column >> 8),
          static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8)};
}

Bytes Value(double v) {
  std::array<uint8_t, 8> b = DoubleBytes(v);
  return Bytes(b.begin(), b.end());
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct DamagedSheet {
  const char* Name;
  WksBuilder Sheet;     // BOF, A1 = 1, then the case's records
  int ExitCode;         // of both commands
  std::string Listing;  // --cells after its header and A1
  std::string Said;     // a line both commands say on standard error, or empty
};

WksBuilder Start() {
  WksBuilder b;
  b.Bof().Number("A1", 1);
  return b;
}

std::vector<DamagedSheet> DamagedSheets() {
  const std::string longLabel = "'" + std::string(299, 'x');
  // clang-format off
  return {
      {"formula code runs past its record: the stored value stays",
       Start().Raw(16, Header(0, 1) + Value(7) + Bytes{50, 0, 3}).Eof(), 0,
       "A2,formula,7\n", "1 formula whose code runs past the end of its record: kept as its stored value"},
      {"formula code length negative: the stored value stays",
       Start().Raw(16, Header(0, 1) + Value(2.25) + Bytes{0xFF, 0xFF, 3}).Eof(), 0,
       "A2,formula,2.25\n", ""},
      {"formula record ends inside its code length: the stored value stays",
       Start().Raw(16, Header(0, 1) + Value(-3.5) + Bytes{1}).Eof(), 0, "A2,formula,-3.5\n", ""},
      {"formula record of 240 bytes and more is read",
       Start().Formula("A2", 0.3, Bytes(300, 4) + Bytes{1, 0, 0, 0, 0, 3}).Eof(), 0,
       "A2,formula,0.3\n", ""},
      {"label record of 240 bytes and more is read",
       Start().Label("A2", longLabel).Eof(), 0, "A2,label," + longLabel + "\n",
       "1 label is longer than 240 characters: graphs show the first 240"},
      {"label without its zero byte keeps its last character",
       Start().Raw(15, Header(0, 1) + Text("'abc")).Eof(), 0, "A2,label,'abc\n", ""},
      {"label ends at its first zero byte",
       Start().Raw(15, Header(0, 1) + Text(std::string("'ab\0cd\0", 7))).Eof(), 0, "A2,label,'ab\n", ""},
      {"label too short for its zero byte is no cell",
       Start().Raw(15, Header(0, 1)).Eof(), 0, "", ""},
      {"label holding CR LF is two lines", Start().Label("A2", "'two\r\nlines").Eof(), 0,
       "A2,label,\"'two\nlines\"\n", ""},
      {"values no spreadsheet number holds",
       Start().Number("A2", DoubleOfBits(0xFFF0000000000000ULL)).Formula("B2", DoubleOfBits(0x7FF0000000000000ULL))
           .Formula("C2", 1e300).Eof(), 0,
       "A2,number,NA\nB2,formula,ERR\nC2,formula,1e+300\n", ""},
      {"string formula gives its text", Start().Formula("A2", DoubleOfBits(0x7FF8000000000000ULL)).String("A2", "Total").Eof(), 0,
       "A2,formula,Total\n", ""},
      {"cells outside the sheet are passed over",
       Start().Number(WksCell(0, 2048), 1).Integer(WksCell(256, 0), 2).Label(WksCell(0xFFFF, 3), "'x").Eof(), 0,
       "", ""},
      {"a later record of an address wins", Start().Label("A2", "'old").Integer("A2", 5).Eof(), 0,
       "A2,integer,5\n", ""},
      {"file ends inside a record: the cells before it",
       Start().Number("A2", 2).RawWithLength(14, 13, Header(0, 2) + Bytes{1, 2}), 2, "A2,number,2\n",
       "damaged worksheet: the file ends inside a record"},
      {"end record of a length out of range is damage",
       Start().Number("A2", 2).RawWithLength(1, 4000, {}), 2, "A2,number,2\n",
       "damaged worksheet: a record length is out of range"},
      {"file ends without its end record", Start().Integer("A2", 3), 2, "A2,integer,3\n",
       "damaged worksheet: the file ends without its end record"},
  };
  // clang-format on
}

std::string WriteCase(const DamagedSheet& c, int n) {
  std::string dir = ScratchDirectory("batch/readers_agree_" + std::to_string(n));
  std::string path = dir + "/DAMAGED.WKS";
  EXPECT_TRUE(c.Sheet.WriteTo(path));
  return path;
}

// The program's own load, with the records of its walk.
TEST(ReadersAgree, TheProgramHoldsTheCellsThatCellsPrints) {
  int n = 0;
  for (const DamagedSheet& c : DamagedSheets()) {
    SCOPED_TRACE(c.Name);
    std::string path = WriteCase(c, n++);
    RunResult cells = RunCommand({path, "--cells"});
    EXPECT_EQ(cells.ExitCode, c.ExitCode) << cells.Err;
    EXPECT_EQ(cells.Out, "cell,kind,value\nA1,number,1\n" + c.Listing);
    if (!c.Said.empty()) {
      EXPECT_NE(cells.Err.find(": " + c.Said + "\n"), std::string::npos) << cells.Err;
    }
    RecordsCollector collector;
    ListenToLoads(&collector);
    LoadWorksheetForTest(c.Sheet);
    ListenToLoads(nullptr);
    EXPECT_EQ(ProgramCellsDisagreement(collector.Records), "");
    EXPECT_EQ(collector.Records.Problem, LoadProblem);
    EXPECT_EQ(collector.Records.Cells.size(), WalkWorksheetRecords(c.Sheet.Bytes()).Cells.size())
        << "the walk alone finds what the program's walk found";
  }
}

TEST(ReadersAgree, TheWorkbookHoldsTheCellsThatCellsPrints) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  int n = 0;
  for (const DamagedSheet& c : DamagedSheets()) {
    SCOPED_TRACE(c.Name);
    std::string path = WriteCase(c, n++);
    RunResult cells = RunCommand({path, "--cells"});
    std::string out = fs::path(path).parent_path().string() + "/out";
    RunResult run = RunCommandOf(batch::RunWks2Xlsx, {path, "--out", out});
    EXPECT_EQ(run.ExitCode, cells.ExitCode) << run.Err;
    if (!c.Said.empty()) {
      EXPECT_NE(run.Err.find(": " + c.Said + "\n"), std::string::npos) << run.Err;
    }
    std::string error;
    EXPECT_EQ(WorkbookValues(out + "/DAMAGED.xlsx", error), ListingAsWorkbookValues(cells.Out))
        << error;
  }
}

// Copies of the example worksheets cut short or with bytes changed, as damaged files come:
// the program holds the records of its walk, which are those of the walk alone, and a few
// copies go through both commands too.
std::vector<Bytes> DamagedCopies() {
  std::vector<Bytes> copies;
  std::mt19937 random(20);
  for (const char* example :
       {"examples/SALES.WKS", "examples/GROWTH.WKS", "examples/FORMULAS.WKS"}) {
    Bytes bytes;
    EXPECT_TRUE(ReadWholeFile(SourcePath(example), bytes)) << example;
    for (std::size_t size = 1; size < bytes.size(); size += 97) {
      copies.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    }
    for (int n = 0; n < 60 && !bytes.empty(); ++n) {
      Bytes changed = bytes;
      for (int k = 0; k < 1 + n % 4; ++k)
        changed[random() % changed.size()] = static_cast<uint8_t>(random());
      copies.push_back(changed);
    }
  }
  return copies;
}

TEST(ReadersAgree, DamagedCopiesOfTheExamplesReadAlikeEverywhere) {
  std::vector<Bytes> copies = DamagedCopies();
  ASSERT_GT(copies.size(), 150u);
  bool withWorkbook = HasWorkbookReader();
  for (std::size_t n = 0; n < copies.size(); ++n) {
    SCOPED_TRACE("copy " + std::to_string(n) + " of " + std::to_string(copies[n].size()) +
                 " bytes");
    WksBuilder sheet;
    sheet.RawBytes(copies[n]);
    WorksheetRecords alone = WalkWorksheetRecords(copies[n]);
    // A refused copy waits in the program's error box; the refusals have tests of their own.
    if (!alone.Refusal.empty()) continue;
    RecordsCollector collector;
    ListenToLoads(&collector);
    LoadWorksheetForTest(sheet);
    ListenToLoads(nullptr);
    EXPECT_EQ(ProgramCellsDisagreement(collector.Records), "");
    EXPECT_EQ(alone.Cells.size(), collector.Records.Cells.size());
    EXPECT_EQ(alone.Problem, collector.Records.Problem);
    if (!withWorkbook || n % 10 != 0) continue;
    std::string dir = ScratchDirectory("batch/readers_agree_copy_" + std::to_string(n));
    ASSERT_TRUE(sheet.WriteTo(dir + "/COPY.WKS"));
    RunResult cells = RunCommand({dir + "/COPY.WKS", "--cells"});
    RunResult run = RunCommandOf(batch::RunWks2Xlsx, {dir + "/COPY.WKS", "--out", dir + "/out"});
    EXPECT_EQ(run.ExitCode, cells.ExitCode) << run.Err;
    std::string error;
    EXPECT_EQ(WorkbookValues(dir + "/out/COPY.xlsx", error), ListingAsWorkbookValues(cells.Out))
        << error;
  }
}

// A CR LF that later programs wrote into a label is a line break, shown in a wrapped cell;
// other control bytes stay the glyphs the PC shows for them.
TEST(ReadersAgree, ALabelHoldingCrLfIsAWrappedCellOfTwoLines) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string dir = ScratchDirectory("batch/readers_agree_lines");
  WksBuilder sheet;
  sheet.Bof().Label("A1", "'two\r\nlines").Label("A2", "'cr\ralone").Eof();
  WorkbookReport report = WriteWorkbookForTest(sheet, dir + "/LINES.xlsx");
  ASSERT_TRUE(report.Written) << report.Error;
  std::string error;
  std::vector<std::string> values = ReadSheetValues(dir + "/LINES.xlsx", true, error);
  EXPECT_EQ(values, (std::vector<std::string>{"A1 s two\\nlines", "A2 s cr\u266Aalone", "A1 wrap"}))
      << error;
}

// With too little heap the program reads part of the sheet: the workbook holds that part.
TEST(ReadersAgree, APartlyLoadedSheetGivesTheWorkbookOfWhatWasRead) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row < 3000; ++row)
    sheet.Label(WksCell(1, row), "'label " + std::to_string(row));
  sheet.Eof();
  std::string dir = ScratchDirectory("batch/readers_agree_heap");
  std::string path = dir + "/BIG.WKS";
  ASSERT_TRUE(sheet.WriteTo(path));
  ASSERT_EQ(setenv("PLOTGEN_HEAP", "64k", 1), 0);
  RunResult cells = RunCommand({path, "--cells"});
  RunResult run = RunCommandOf(batch::RunWks2Xlsx, {path, "--out", dir + "/out"});
  unsetenv("PLOTGEN_HEAP");
  EXPECT_EQ(cells.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  std::map<std::string, std::string> listed = ListingAsWorkbookValues(cells.Out);
  EXPECT_GT(listed.size(), 10u);
  EXPECT_LT(listed.size(), 3000u);
  std::string error;
  EXPECT_EQ(WorkbookValues(dir + "/out/BIG.xlsx", error), listed) << error;
}

}  // namespace
