// wks2xlsx on files of the other worksheet families: the cells wks2pic shows, or a refusal.
#include "batch/wks2xlsx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "support/cell_listing.h"
#include "support/formula_code.h"
#include "support/refused_families.h"
#include "support/release3_builder.h"
#include "support/test_paths.h"
#include "support/wks2pic_run.h"
#include "support/wks_builder.h"
#include "support/workbook_fixture.h"

namespace {

namespace fs = std::filesystem;

// Calls the command's entry function in this process through RunCommandOf; the tests then read its
// exit code, standard output and standard error from the result.
RunResult RunXlsx(const std::vector<std::string>& args) {
  return RunCommandOf(batch::RunWks2Xlsx, args);
}

// The three months' bar graph, in a record of bodyLength bytes.
GraphSpec BarGraph(int bodyLength) {
  GraphSpec g = ThreeMonthsGraph(1);
  g.BodyLength = bodyLength;
  return g;
}

// Labels of every prefix, numbers, an integer and a formula in a file of version's family.
WksBuilder QuattroSheet(uint16_t version) {
  WksBuilder sheet;
  sheet.Bof(version);
  if (version == Wq2Version) sheet.PagedCells();
  sheet.QuattroLabel("A1", "'Jan")
      .QuattroLabel("A2", "'Feb")
      .QuattroLabel("A3", "^Mar")
      .QuattroLabel("A4", "\\=")
      .Number("B1", 10)
      .Number("B2", 12.5)
      .Integer("B3", -9)
      .QuattroFormula("C1", 31.5)
      .Graph(BarGraph(version == Wq2Version ? Wq2GraphBodyLength : Wq1GraphBodyLength));
  // A second page, in the WQ2 file alone. The test below takes its expected cells from wks2pic, so
  // nothing here fixes whether D1 and D2 are shown or left out; the two commands have to agree on
  // them.
  if (version == Wq2Version) sheet.QuattroPage(1).Number("D1", 99).QuattroLabel("D2", "'two");
  return sheet.Eof();
}

WksBuilder SymphonySheet() {
  WksBuilder sheet;
  sheet.Bof(SymphonyVersion).Label("A1", "'Jan").Label("A2", "^Feb").Label("A3", "\\-");
  // The formula's code is the constant 22.5, the same as its stored value, so C1 comes to 22.5
  // whether the formula or the value is read.
  sheet.Number("B1", 10)
      .Number("B2", 12.5)
      .Integer("B3", -9)
      .Formula("C1", 22.5, FormulaCode("C1").Number(22.5).Bytes())
      .SymphonyGraph("SALES", BarGraph(SymphonyGraphBodyLength))
      .SymphonyGraphName("SALES");
  return sheet.Eof();
}

TEST(Wks2XlsxFamilies, QuattroAndSymphonyCellsAreTheCellsWks2picShows) {
  // The cells can be checked only by reading the workbook back, so without the reader the whole
  // test is skipped.
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  struct TestCase {
    const char* File;
    WksBuilder Sheet;
    std::string Kept;  // the formula kept as its value, or empty
  };
  const TestCase cases[] = {
      {"QUATTRO.WQ1", QuattroSheet(Wq1Version),
       "C1: formula kept as its value (Quattro Pro formula)"},
      {"NOTEBOOK.WQ2", QuattroSheet(Wq2Version),
       "C1: formula kept as its value (Quattro Pro formula)"},
      {"SYMPHONY.WRK", SymphonySheet(), ""},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.File);
    std::string dir = ScratchDirectory(std::string("batch/wks2xlsx_family_") + c.File);
    std::string path = dir + "/" + c.File;
    ASSERT_TRUE(c.Sheet.WriteTo(path));
    // wks2pic lists the same file first and its listing becomes the expectation, so a change in
    // how both commands read cells does not fail this test; a difference between them does.
    RunResult cells = RunCommand({path, "--cells"});
    ASSERT_EQ(cells.ExitCode, batch::ExitAllWritten) << cells.Err;
    std::map<std::string, std::string> expected = ListingAsWorkbookValues(cells.Out);
    // Two empty listings would compare equal, so a floor is set. The Symphony sheet has exactly 7
    // cells (A1 to A3, B1 to B3, C1); the Quattro sheets have A4 as well, and the WQ2 one two more
    // on its second page.
    ASSERT_GE(expected.size(), 7u) << cells.Out;

    RunResult run = RunXlsx({path, "--out", dir + "/out"});
    // Other exit codes are accepted, since this test is about cells and a graph that could not be
    // charted must not fail it.
    ASSERT_NE(run.ExitCode, batch::ExitWorksheetFailed) << run.Err;
    std::string workbook = dir + "/out/" + fs::path(c.File).stem().string() + ".xlsx";
    EXPECT_EQ(run.Out, workbook + "\n");
    std::string error;
    EXPECT_EQ(WorkbookValues(workbook, error), expected) << error;
    // An empty Kept, as for Symphony, checks nothing about kept formulas. A set one must be found
    // with the path before it and the line end straight after it.
    if (!c.Kept.empty()) {
      EXPECT_NE(run.Err.find(path + ": " + c.Kept + "\n"), std::string::npos) << run.Err;
    }
  }
}

// The Symphony graph is the program's: charted under its settings sheet's name, and as MAIN.
TEST(Wks2XlsxFamilies, ASymphonyGraphIsChartedAsTheProgramHoldsIt) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_symphony_graph");
  ASSERT_TRUE(SymphonySheet().WriteTo(dir + "/SYM.WRK"));
  RunResult run = RunXlsx({dir + "/SYM.WRK"});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  // The sheet holds one graph, yet it counts twice, as SALES and as MAIN.
  EXPECT_NE(run.Err.find("1 worksheet, 2 graphs: 2 written, 0 refused, 0 failed\n"),
            std::string::npos)
      << run.Err;
}

TEST(Wks2XlsxFamilies, AFamilyNotReadGivesExit2AndNoWorkbook) {
  // c is a copy because Number and Eof add records to its Start builder.
  for (RefusedFamily c : FamiliesNoCommandReads()) {
    SCOPED_TRACE(c.File);
    std::string dir = ScratchDirectory(std::string("batch/wks2xlsx_refused_") + c.File);
    std::string path = dir + "/" + c.File;
    ASSERT_TRUE(c.Start.Number("A1", 1).Eof().WriteTo(path));
    // The output folder is the worksheet's own, so the file list at the end shows a stray workbook
    // or temporary file.
    RunResult run = RunXlsx({path, "--out", dir});
    EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "wks2xlsx: " + path + ": " + RefusalText(c) + "\n" +
                           "1 worksheet (1 could not be read), 0 graphs: 0 written, 0 refused, "
                           "0 failed\n");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{c.File});
  }
}

TEST(Wks2XlsxFamilies, AFileThatIsNoWorksheetGivesExit2AndNoFolderNorWorkbook) {
  const std::string text = "Notes for the sales sheet\r\n";
  const std::pair<const char*, std::vector<uint8_t>> files[] = {
      {"NOTES.WKS", std::vector<uint8_t>(text.begin(), text.end())},
      {"EMPTY.WKS", {}},
  };
  for (const auto& [file, bytes] : files) {
    SCOPED_TRACE(file);
    std::string dir = ScratchDirectory(std::string("batch/wks2xlsx_not_a_worksheet_") + file);
    std::string path = dir + "/" + file;
    ASSERT_TRUE(WksBuilder().RawBytes(bytes).WriteTo(path));
    RunResult run = RunXlsx({path, "--out", dir + "/out"});
    EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "wks2xlsx: " + path + ": Not a worksheet\n" +
                           "1 worksheet (1 could not be read), 0 graphs: 0 written, 0 refused, "
                           "0 failed\n");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{file});
  }
}

// A later release's workbook: a worksheet for each of its sheets, with the cells --cells
// prints; a damaged one gives the cells before the damage and exit 2.
TEST(Wks2XlsxFamilies, ALaterReleaseWorkbookGivesAWorksheetForEachSheet) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_later_release");
  Release3Builder book;
  // Sheet 0 alone is given a name; the second sheet is therefore expected under its letter, B. The
  // formula in B:A1 must read back as =SALES!$A$1*2, and its stored 20 is 10 * 2.
  book.Bof(Lotus97Code, 1)
      .SheetName123(0, "SALES")
      .Number("A:A1", 10)
      .Formula("B:A1", 20, Release3Code().Cell("A:A1").Small(4).Op(0x11).Return())
      .Eof();
  ASSERT_TRUE(book.WriteTo(dir + "/BOOK.123"));
  Release3Builder cut;
  // The label record states 40 bytes and only 2 follow, with no Eof after it, so the file ends
  // inside the record. A1 comes before the damage and must survive.
  cut.Bof(Wk3Code).Label("A1", "'kept").RawWithLength(release3_opcode::Label, 40, {0, 0});
  ASSERT_TRUE(cut.WriteTo(dir + "/CUT.WK3"));
  Release3Builder locked;
  locked.Bof(Wk4Code).Password().Eof();
  ASSERT_TRUE(locked.WriteTo(dir + "/LOCKED.WK4"));

  RunResult run = RunXlsx({dir + "/BOOK.123"});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Out, dir + "/BOOK.xlsx\n");
  EXPECT_EQ(run.Err, "1 worksheet, 0 graphs: 0 written, 0 refused, 0 failed\n");

  run = RunXlsx({dir + "/CUT.WK3"});
  // The exit code tells of the damage, while standard output still names the workbook that was
  // written.
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Out, dir + "/CUT.xlsx\n");
  EXPECT_NE(run.Err.find("CUT.WK3: damaged worksheet: the file ends inside a record\n"),
            std::string::npos)
      << run.Err;

  run = RunXlsx({dir + "/LOCKED.WK4"});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find("LOCKED.WK4: Not a 1-2-3 worksheet (a password-protected 1-2-3 file)\n"),
            std::string::npos)
      << run.Err;
  EXPECT_FALSE(fs::exists(dir + "/LOCKED.xlsx"));

  // Skipping this late lets the exit codes and messages above be checked on a machine without the
  // reader.
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string error;
  std::vector<std::string> lines = ReadEverySheet(dir + "/BOOK.xlsx", true, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(lines, (std::vector<std::string>{"sheet SALES", "sheet B", "SALES!A1 n 10.0",
                                             "B!A1 n 20.0", "B!A1 f =SALES!$A$1*2"}));
  lines = ReadEverySheet(dir + "/CUT.xlsx", false, error);
  EXPECT_EQ(lines, (std::vector<std::string>{"sheet A", "A!A1 s kept"}));
}

}  // namespace
