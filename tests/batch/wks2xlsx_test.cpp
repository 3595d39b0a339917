// The wks2xlsx command run in-process: workbook names, standard output, summary, exit codes,
// refusals, damaged and odd input.
#include "batch/wks2xlsx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "support/formula_code.h"
#include "support/test_paths.h"
#include "support/wks2pic_run.h"
#include "support/wks_builder.h"

namespace {

namespace fs = std::filesystem;

RunResult RunXlsx(const std::vector<std::string>& args) {
  return RunCommandOf(batch::RunWks2Xlsx, args);
}

GraphSpec BarOfMonths() { return ThreeMonthsGraph(1); }

// Three months of numbers and one formula (+7.25); MAIN a bar graph, then any further named graphs:
// "NO SERIES" (an X range only, which no chart can show) and EMPTY (no range at all).
WksBuilder MonthsSheet(bool withBadGraphs = false) {
  WksBuilder sheet;
  sheet.Bof().Label("A1", "'Jan").Label("A2", "'Feb").Label("A3", "'Mar");
  sheet.Number("B1", 10)
      .Number("B2", 12.5)
      .Formula("B3", 7.25, FormulaCode("B3").Number(7.25).Bytes())
      .Graph(BarOfMonths());
  if (withBadGraphs) {
    GraphSpec xOnly;
    xOnly.X = "A1..A3";
    sheet.NamedGraph("NO SERIES", xOnly).NamedGraph("EMPTY", GraphSpec());
  }
  sheet.Eof();
  return sheet;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An XLSX file is a zip archive, which opens with a local file header.
bool IsZipArchive(const std::string& path) { return FileText(path).rfind("PK\x03\x04", 0) == 0; }

// The files under dir, by their paths below it.
std::set<std::string> FilesUnder(const std::string& dir) {
  std::set<std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    files.insert(fs::relative(item.path(), dir).string());
  }
  return files;
}

const std::string OneChartSummary = "1 worksheet, 1 graph: 1 written, 0 refused, 0 failed\n";

TEST(Wks2Xlsx, TheWorkbookGoesBesideTheWorksheetOrIntoTheOutFolder) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_places");
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/SALES.WKS"));

  RunResult run = RunXlsx({dir + "/SALES.WKS"});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Out, dir + "/SALES.xlsx\n");
  EXPECT_EQ(run.Err, OneChartSummary);
  EXPECT_TRUE(IsZipArchive(dir + "/SALES.xlsx"));

  std::string out = dir + "/new/deeper";
  std::ofstream(dir + "/SALES.xlsx") << "an earlier file";
  run = RunXlsx({dir + "/SALES.WKS", "--out", out});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Out, out + "/SALES.xlsx\n") << "the folder is made";
  EXPECT_TRUE(IsZipArchive(out + "/SALES.xlsx"));
  EXPECT_EQ(FileText(dir + "/SALES.xlsx"), "an earlier file") << "only --out is written";
  EXPECT_EQ(FilesUnder(out), std::set<std::string>{"SALES.xlsx"}) << "no temporary file is left";

  run = RunXlsx({dir + "/SALES.WKS", "--out", out});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << "an earlier workbook is replaced";
  EXPECT_EQ(FilesUnder(out), std::set<std::string>{"SALES.xlsx"});
}

TEST(Wks2Xlsx, FormulasKeptAsValuesAreNamedAndCountedWithoutFailingTheRun) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_kept");
  WksBuilder sheet;
  // Code that ends before it gives a value: no formula can stand for it.
  sheet.Bof()
      .Number("A1", 1)
      .Formula("A2", 3, {0x03})
      .Formula("A3", 4, {0x03})
      .Graph(BarOfMonths());
  ASSERT_TRUE(sheet.Eof().WriteTo(dir + "/KEPT.WKS"));
  RunResult run = RunXlsx({dir + "/KEPT.WKS"});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  const std::string prefix = "wks2xlsx: " + dir + "/KEPT.WKS: ";
  EXPECT_NE(run.Err.find(prefix + "A2: formula kept as its value"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(prefix + "A3: formula kept as its value"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(", 2 formulas kept as values\n"), std::string::npos) << run.Err;
}

TEST(Wks2Xlsx, WorksheetsOfOneNameGetNumberedWorkbooksInTheOrderGiven) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_numbered");
  fs::create_directories(dir + "/east");
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/SALES.WKS"));
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/east/SALES.WKS"));
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/east/COSTS.WK1"));
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    std::string out = dir + "/out" + jobs;
    RunResult run = RunXlsx({dir + "/SALES.WKS", dir + "/east", "--out", out, "-j", jobs});
    EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
    EXPECT_EQ(run.Out, out + "/SALES.xlsx\n" + out + "/COSTS.xlsx\n" + out + "/SALES-2.xlsx\n");
    EXPECT_EQ(run.Err, "3 worksheets, 3 graphs: 3 written, 0 refused, 0 failed\n");
    EXPECT_EQ(FilesUnder(out), (std::set<std::string>{"COSTS.xlsx", "SALES.xlsx", "SALES-2.xlsx"}));
  }
}

TEST(Wks2Xlsx, GraphsThatGiveNoChartAreNamedAndARefusalFailsTheRun) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_refused");
  ASSERT_TRUE(MonthsSheet(true).WriteTo(dir + "/SALES.WKS"));
  RunResult run = RunXlsx({dir + "/SALES.WKS"});
  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed);
  EXPECT_EQ(run.Out, dir + "/SALES.xlsx\n") << "the workbook holds what could be charted";
  const std::string prefix = "wks2xlsx: " + dir + "/SALES.WKS: graph ";
  EXPECT_NE(run.Err.find(prefix + "NO SERIES: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(prefix + "EMPTY: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("\n1 worksheet, 2 graphs: 1 written, 1 refused, 0 failed\n"),
            std::string::npos)
      << "a graph without any range is passed over, not counted: " << run.Err;
}

TEST(Wks2Xlsx, EachGraphsResultSaysWhatBecameOfIt) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_results");
  ASSERT_TRUE(MonthsSheet(true).WriteTo(dir + "/SALES.WKS"));
  batch::ArchiveOptions options;
  options.Worksheets = {dir + "/SALES.WKS"};
  std::ostringstream out, err;
  std::vector<batch::WorksheetResult> results;
  batch::RunArchive(options, batch::Wks2XlsxCommand(pc::EmulatorSettings()), out, err, &results);
  ASSERT_EQ(results.size(), 1u);
  const batch::WorksheetResult& sheet = results[0];
  EXPECT_EQ(sheet.Output, dir + "/SALES.xlsx");
  EXPECT_EQ(sheet.ExitCode, batch::ExitGraphFailed);
  EXPECT_EQ(sheet.FormulasKeptAsValues, 0);
  EXPECT_EQ(sheet.Out, out.str());
  ASSERT_EQ(sheet.Graphs.size(), 3u);
  struct Expected {
    std::string Name;
    uint8_t Type;
    bool X, A;
    batch::GraphOutcome Outcome;
    std::vector<std::string> Files;
  };
  const Expected expected[] = {
      {"MAIN", 1, true, true, batch::GraphOutcome::Written, {dir + "/SALES.xlsx"}},
      {"NO SERIES", 0, true, false, batch::GraphOutcome::Refused, {}},
      {"EMPTY", 0, false, false, batch::GraphOutcome::Skipped, {}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const batch::GraphResult& graph = sheet.Graphs[i];
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(graph.Name, expected[i].Name);
    EXPECT_EQ(graph.Type, expected[i].Type);
    EXPECT_EQ(graph.Ranges[0], expected[i].X);
    EXPECT_EQ(graph.Ranges[1], expected[i].A);
    EXPECT_EQ(graph.Outcome, expected[i].Outcome);
    EXPECT_EQ(graph.Files, expected[i].Files);
    EXPECT_EQ(graph.Reason.empty(), i == 0) << "what was said of it: " << graph.Reason;
  }
}

TEST(Wks2Xlsx, AWorksheetThatCannotBeReadGivesNoWorkbook) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_unread");
  fs::create_directories(dir + "/FOLDER");
  ASSERT_EQ(mkfifo((dir + "/PIPE.WKS").c_str(), 0600), 0);
  WksBuilder works;
  works.Raw(0x00FF, {0x04, 0x04}).Number("A1", 1).Eof();
  ASSERT_TRUE(works.WriteTo(dir + "/WORKS.WKS"));
  struct TestCase {
    std::string File, Err;
  };
  const TestCase cases[] = {
      {"MISSING.WKS", ": cannot open the worksheet: no such file\n"},
      {"FOLDER", ": cannot open the worksheet: it is a folder without *.W?? or *.123 files\n"},
      {"PIPE.WKS", ": cannot open the worksheet: not a regular file\n"},
      {"WORKS.WKS", ": Not a 1-2-3 worksheet (a Works spreadsheet)\n"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.File);
    RunResult run = RunXlsx({dir + "/" + c.File});
    EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "wks2xlsx: " + dir + "/" + c.File + c.Err +
                           "1 worksheet (1 could not be read), 0 graphs: 0 written, 0 refused, "
                           "0 failed\n");
    EXPECT_EQ(FilesUnder(dir), (std::set<std::string>{"FOLDER", "PIPE.WKS", "WORKS.WKS"}));
  }
}

TEST(Wks2Xlsx, ADamagedWorksheetGivesTheWorkbookOfWhatWasRead) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_damaged");
  WksBuilder cut;
  cut.Bof().Label("A1", "'Jan").Number("B1", 10).Graph(BarOfMonths());
  cut.RawWithLength(wks_opcode::Number, 13, {0xFF, 0, 0});
  ASSERT_TRUE(cut.WriteTo(dir + "/CUT.WKS"));
  RunResult run = RunXlsx({dir + "/CUT.WKS"});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Out, dir + "/CUT.xlsx\n");
  EXPECT_EQ(run.Err.rfind("wks2xlsx: " + dir +
                              "/CUT.WKS: damaged worksheet: the file ends "
                              "inside a record\n",
                          0),
            0u)
      << run.Err;
  EXPECT_TRUE(IsZipArchive(dir + "/CUT.xlsx"));
}

TEST(Wks2Xlsx, OddFileNamesGiveWorkbooksInsideTheOutputFolderOnly) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_odd_names");
  std::string out = dir + "/out";
  struct TestCase {
    std::string Worksheet, Workbook;  // "" when none is written
    int ExitCode;
  };
  const TestCase cases[] = {
      {"long name.wks", "long name.xlsx", batch::ExitAllWritten},
      {"Q3.2024.WK1", "Q3.2024.xlsx", batch::ExitAllWritten},
      {"..WKS", "__.xlsx", batch::ExitAllWritten},
      {"NOEXT", "NOEXT.xlsx", batch::ExitAllWritten},
      {"\xff\xfe.WKS", "\xff\xfe.xlsx", batch::ExitAllWritten},
      {"a\\b.wks", "", batch::ExitWorksheetFailed},  // DOS reads the "\" as a separator
  };
  std::set<std::string> expected;
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Worksheet);
    ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/" + c.Worksheet));
    RunResult run = RunXlsx({dir + "/" + c.Worksheet, "--out", out});
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
    if (c.Workbook.empty()) {
      EXPECT_EQ(run.Out, "");
      continue;
    }
    EXPECT_EQ(run.Out, out + "/" + c.Workbook + "\n");
    EXPECT_TRUE(IsZipArchive(out + "/" + c.Workbook));
    expected.insert(c.Workbook);
  }
  EXPECT_EQ(FilesUnder(out), expected);
}

TEST(Wks2Xlsx, AWorkbookNeverReplacesTheWorksheetNorFollowsALinkOutside) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_replace");
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/BOOK.xlsx"));
  std::string before = FileText(dir + "/BOOK.xlsx");
  RunResult run = RunXlsx({dir + "/BOOK.xlsx"});
  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed);
  EXPECT_EQ(run.Err, "wks2xlsx: " + dir + "/BOOK.xlsx: its workbook " + dir +
                         "/BOOK.xlsx would replace the worksheet; not written\n"
                         "1 worksheet, 0 graphs: 0 written, 0 refused, 0 failed\n");
  EXPECT_EQ(FileText(dir + "/BOOK.xlsx"), before);

  std::string outside = ScratchDirectory("batch/wks2xlsx_replace_outside");
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/SALES.WKS"));
  fs::create_directories(dir + "/out");
  // A link to a file not made yet, and to one that is there: neither is written.
  fs::create_symlink(outside + "/SALES.xlsx", dir + "/out/SALES.xlsx");
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/COSTS.WKS"));
  std::ofstream(outside + "/COSTS.xlsx") << "kept";
  fs::create_symlink(outside + "/COSTS.xlsx", dir + "/out/COSTS.xlsx");
  run = RunXlsx({dir + "/SALES.WKS", dir + "/COSTS.WKS", "--out", dir + "/out"});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  for (const char* name : {"/out/SALES.xlsx", "/out/COSTS.xlsx"}) {
    EXPECT_NE(run.Err.find(dir + name + " leads outside its folder; nothing written"),
              std::string::npos)
        << run.Err;
  }
  EXPECT_EQ(FilesUnder(outside), std::set<std::string>{"COSTS.xlsx"});
  EXPECT_EQ(FileText(outside + "/COSTS.xlsx"), "kept");

  std::ofstream(dir + "/A FILE") << "not a folder";
  run = RunXlsx({dir + "/SALES.WKS", "--out", dir + "/A FILE"});
  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed) << "the workbook cannot be written";
  EXPECT_EQ(run.Err, "wks2xlsx: cannot use " + dir +
                         "/A FILE as the output folder: Not a directory; nothing written\n")
      << "said once for the run";
}

TEST(Wks2Xlsx, CommandLineProblemsAndInformation) {
  std::string dir = ScratchDirectory("batch/wks2xlsx_command_line");
  ASSERT_TRUE(MonthsSheet().WriteTo(dir + "/SALES.WKS"));
  struct TestCase {
    std::vector<std::string> Args;
    int ExitCode;
    std::string OutStart, ErrStart;
  };
  const TestCase cases[] = {
      {{}, batch::ExitUsage, "", "wks2xlsx: worksheet is required"},
      {{dir + "/SALES.WKS", "-j", "0"},
       batch::ExitUsage,
       "",
       "wks2xlsx: --jobs: wants a whole number of worksheets, at least 1, not \"0\"\n"},
      {{dir + "/SALES.WKS", "-j", "1.5"}, batch::ExitUsage, "", "wks2xlsx: --jobs: wants a whole"},
      {{dir + "/SALES.WKS", "--svg"}, batch::ExitUsage, "", "wks2xlsx: unknown option --svg\n"},
      {{"--svg"}, batch::ExitUsage, "", "wks2xlsx: unknown option --svg\n"},
      {{dir + "/SALES.WKS", "--out"}, batch::ExitUsage, "", "wks2xlsx: --out needs a value"},
      {{"--help"}, batch::ExitAllWritten, "Writes each WKS worksheet as an XLSX workbook", ""},
      {{"--version"}, batch::ExitAllWritten, "wks2xlsx 1.00 (PLOTGEN)\n", ""},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    RunResult run = RunXlsx(c.Args);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Out.substr(0, c.OutStart.size()), c.OutStart);
    EXPECT_EQ(run.Err.substr(0, c.ErrStart.size()), c.ErrStart);
  }
  EXPECT_FALSE(fs::exists(dir + "/SALES.xlsx")) << "nothing is written on a usage error";

  ::setenv("PLOTGEN_HEAP", "lots", 1);
  RunResult run = RunXlsx({dir + "/SALES.WKS"});
  ::unsetenv("PLOTGEN_HEAP");
  EXPECT_EQ(run.ExitCode, batch::ExitUsage);
  EXPECT_EQ(run.Out, "");
}

}  // namespace
