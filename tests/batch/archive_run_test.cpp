// Many worksheets in one batch command: folders, output names, messages, summary, -j, and
// what becomes of each worksheet, for wks2pic and for a command of the tests' own.
#include "batch/archive_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "batch/wks2pic.h"
#include "support/refused_families.h"
#include "support/test_paths.h"
#include "support/wks2pic_run.h"
#include "support/wks_builder.h"

namespace {

namespace fs = std::filesystem;

// Two whole graphs and one with an X range but no data: 2 written, 1 refused.
WksBuilder SmallSheet(double scale) {
  GraphSpec bar;
  bar.Type = 1;
  bar.X = "A1..A3";
  bar.Series[0] = "B1..B3";
  WksBuilder sheet;
  sheet.Bof().Label("A1", "'Jan").Label("A2", "'Feb").Label("A3", "'Mar");
  for (int row = 0; row < 3; ++row) sheet.Number(WksCell(1, row), (row + 1) * scale);
  GraphSpec noData;
  noData.X = "A1..A3";
  sheet.Graph(bar).NamedGraph("TREND", bar).NamedGraph("EMPTY", noData).Eof();
  return sheet;
}

// Every file under dir, by its path below dir, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(item.path(), dir).string()] = bytes.str();
  }
  return files;
}

TEST(ArchiveRun, GoodWorksheetsAreWrittenAndEveryOneIsNamedAndCounted) {
  std::string dir = ScratchDirectory("batch/archive_run");
  ASSERT_TRUE(SmallSheet(1).WriteTo(dir + "/NORTH.WKS"));
  ASSERT_TRUE(SmallSheet(2).WriteTo(dir + "/SOUTH.WKS"));
  WksBuilder damaged;
  damaged.Bof().Number("A1", 1).RawWithLength(wks_opcode::Number, 13, {0xFF, 0, 0});
  ASSERT_TRUE(damaged.WriteTo(dir + "/CUT.WKS"));
  const std::vector<std::string> sheets = {dir + "/NORTH.WKS", dir + "/MISSING.WKS",
                                           dir + "/CUT.WKS", dir + "/SOUTH.WKS"};
  std::map<std::string, std::string> firstFiles;
  RunResult first;
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    std::string out = dir + "/out" + jobs;
    std::vector<std::string> args = sheets;
    args.insert(args.end(), {"--out", out, "-j", jobs});
    RunResult run = RunCommand(args);
    EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed) << "the worst of the worksheets";
    EXPECT_EQ(run.Out, out + "/NORTH/MAIN.PIC\n" + out + "/NORTH/TREND.PIC\n" + out +
                           "/SOUTH/MAIN.PIC\n" + out + "/SOUTH/TREND.PIC\n");
    EXPECT_EQ(run.Err,
              "wks2pic: " + dir + "/NORTH.WKS: graph EMPTY: Define x-y ranges (" + out +
                  "/NORTH/EMPTY.PIC not written)\n"
                  "wks2pic: " +
                  dir +
                  "/MISSING.WKS: cannot open the worksheet: no such file\n"
                  "wks2pic: " +
                  dir +
                  "/CUT.WKS: damaged worksheet: the file ends inside a record\n"
                  "wks2pic: " +
                  dir +
                  "/CUT.WKS: graph MAIN: defines no range; skipped\n"
                  "wks2pic: " +
                  dir + "/SOUTH.WKS: graph EMPTY: Define x-y ranges (" + out +
                  "/SOUTH/EMPTY.PIC not written)\n"
                  "4 worksheets (1 could not be read), 6 graphs: 4 written, 2 refused, 0 failed\n");
    std::map<std::string, std::string> files = FilesUnder(out);
    EXPECT_EQ(files.size(), 4u) << "refused and skipped graphs write no file";
    EXPECT_FALSE(fs::exists(out + "/CUT")) << "a worksheet that gives no file leaves no folder";
    EXPECT_FALSE(fs::exists(out + "/MISSING"));
    EXPECT_NE(files["NORTH/MAIN.PIC"], files["SOUTH/MAIN.PIC"]);
    if (firstFiles.empty()) {
      firstFiles = files;
    } else {
      EXPECT_EQ(files, firstFiles) << "-j 1 and -j 4 write the same bytes";
    }
  }
}

TEST(ArchiveRun, AFolderStandsForItsWorksheetsAsThePickerListsThem) {
  std::string dir = ScratchDirectory("batch/archive_folder");
  for (const char* name : {"b.wk1", "A.WKS", "C.TXT", "long name.wks"}) {
    ASSERT_TRUE(SmallSheet(1).WriteTo(dir + "/" + name));
  }
  fs::create_directories(dir + "/SUB.WKS");
  std::vector<std::string> found = batch::WorksheetsInFolder(dir);
  EXPECT_EQ(found,
            (std::vector<std::string>{dir + "/A.WKS", dir + "/b.wk1", dir + "/long name.wks"}))
      << "8.3 names in order: A.WKS, B.WK1, LONGNA~1.WKS";

  RunResult run = RunCommand({dir, "-j", "2"});
  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed) << "each sheet has a refused graph";
  EXPECT_NE(run.Out.find(dir + "/b/MAIN.PIC\n"), std::string::npos) << "beside the worksheet";
  EXPECT_NE(run.Err.find("\n3 worksheets, 9 graphs: 6 written, 3 refused, 0 failed\n"),
            std::string::npos)
      << run.Err;

  std::string empty = ScratchDirectory("batch/archive_empty_folder");
  run = RunCommand({empty});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Err,
            "wks2pic: " + empty +
                ": cannot open the worksheet: it is a folder without *.W?? or *.123 files\n"
                "1 worksheet (1 could not be read), 0 graphs: 0 written, 0 refused, "
                "0 failed\n");
  EXPECT_EQ(RunCommand({dir, "--list"}).ExitCode, batch::ExitUsage);
}

TEST(ArchiveRun, OutputFoldersStayInsideTheirFolder) {
  struct TestCase {
    std::string Worksheet, Folder;
  };
  const TestCase cases[] = {
      {"sheets/SALES.WKS", "SALES"},
      {"Q3.2024.WK1", "Q3.2024"},
      {"..WKS", "__"},
      {"...", "___"},
      {"a\\b.wks", "a_b"},
      {"x\ty.WKS", "x_y"},
      {".WKS", ".WKS"},
      {"NOEXT", "NOEXT"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Worksheet);
    EXPECT_EQ(batch::OutputFolderName(c.Worksheet), c.Folder);
  }

  std::string dir = ScratchDirectory("batch/archive_escape");
  std::string outside = ScratchDirectory("batch/archive_escape_outside");
  ASSERT_TRUE(SmallSheet(1).WriteTo(dir + "/SALES.WKS"));
  fs::create_directories(dir + "/sub");
  ASSERT_TRUE(SmallSheet(1).WriteTo(dir + "/sub/SALES.WKS"));
  fs::create_directories(dir + "/out");
  fs::create_directory_symlink(outside, dir + "/out/SALES");
  RunResult run = RunCommand({dir + "/SALES.WKS", dir + "/sub/SALES.WKS", "--out", dir + "/out"});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_NE(run.Err.find(dir + "/SALES.WKS: " + dir + "/out/SALES leads outside its folder"),
            std::string::npos)
      << run.Err;
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_TRUE(fs::exists(dir + "/out/SALES-2/MAIN.PIC"))
      << "a second SALES gets a folder of its own";
}

// A command of the tests' own: one file <name>.out per worksheet holding the worksheet's
// path, one written graph and one refused, two formulas kept as values; a worksheet named
// CRASH ends its process without a word.
batch::BatchCommand FileCommand() {
  batch::BatchCommand command;
  command.Name = "tofile";
  command.OutputSuffix = ".out";
  command.Convert = [](const std::string& worksheet, const std::string& output, std::ostream& out,
                       std::ostream& err, batch::WorksheetResult& result) {
    if (fs::path(worksheet).stem() == "CRASH") ::_exit(3);
    std::ofstream(output) << worksheet;
    out << output << '\n';
    result.Wrote = true;
    err << "tofile: " << worksheet << ": a note\n";
    batch::GraphResult chart;
    chart.Name = "MAIN";
    chart.Type = 2;
    chart.Ranges = {true, true, false, false, false, false, false};
    chart.Files = {output};
    batch::GraphResult refused;
    refused.Name = "NO DATA";
    refused.Outcome = batch::GraphOutcome::Refused;
    refused.Reason = "no series";
    result.Graphs = {chart, refused};
    result.FormulasKeptAsValues = 2;
    return 1;
  };
  return command;
}

TEST(ArchiveRun, TheCommandNamesItsOutputsAndEveryWorksheetsResultComesBack) {
  std::string dir = ScratchDirectory("batch/archive_command");
  fs::create_directories(dir + "/sub");
  for (const char* name : {"/SALES.WKS", "/sub/SALES.WKS", "/CRASH.WKS", "/sub/odd name.wk1"}) {
    std::ofstream(dir + name) << "not read by this command";
  }
  batch::ArchiveOptions options;
  options.Worksheets = {dir + "/SALES.WKS", dir + "/sub/SALES.WKS", dir + "/CRASH.WKS",
                        dir + "/sub/odd name.wk1", dir + "/sub"};
  options.OutFolder = dir + "/out";
  fs::create_directories(options.OutFolder);
  for (int jobs : {1, 3}) {
    SCOPED_TRACE("-j " + std::to_string(jobs));
    options.Jobs = jobs;
    std::ostringstream out, err;
    std::vector<batch::WorksheetResult> results;
    int code = batch::RunArchive(options, FileCommand(), out, err, &results);
    EXPECT_EQ(code, 2) << "the process that ended without its result";
    std::string o = dir + "/out/";
    EXPECT_EQ(out.str(), o + "SALES.out\n" + o + "SALES-2.out\n" + o + "odd name.out\n" + o +
                             "odd name-2.out\n" + o + "SALES-3.out\n")
        << "flat names, a number for each further worksheet of the same name";
    EXPECT_NE(err.str().find("tofile: " + dir +
                             "/CRASH.WKS: the conversion stopped unexpectedly "
                             "(exit code 3)\n"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("\n6 worksheets, 10 graphs: 5 written, 5 refused, 0 failed, "
                             "10 formulas kept as values\n"),
              std::string::npos)
        << err.str();
    std::ifstream second(o + "SALES-2.out");
    std::string written((std::istreambuf_iterator<char>(second)), {});
    EXPECT_EQ(written, dir + "/sub/SALES.WKS");

    ASSERT_EQ(results.size(), 6u);
    const batch::WorksheetResult& first = results[0];
    EXPECT_EQ(first.Worksheet, dir + "/SALES.WKS");
    EXPECT_EQ(first.Output, o + "SALES.out");
    EXPECT_EQ(first.ExitCode, 1);
    EXPECT_EQ(first.Err, "tofile: " + dir + "/SALES.WKS: a note\n");
    ASSERT_EQ(first.Graphs.size(), 2u);
    EXPECT_EQ(first.Graphs[0].Name, "MAIN");
    EXPECT_EQ(first.Graphs[0].Type, 2);
    EXPECT_TRUE(first.Graphs[0].Ranges[1]);
    EXPECT_FALSE(first.Graphs[0].Ranges[2]);
    EXPECT_EQ(first.Graphs[0].Files, std::vector<std::string>{o + "SALES.out"});
    EXPECT_EQ(first.Graphs[1].Outcome, batch::GraphOutcome::Refused);
    EXPECT_EQ(first.Graphs[1].Reason, "no series");
    EXPECT_EQ(results[2].ExitCode, 2);
    EXPECT_TRUE(results[2].Graphs.empty());
  }
}

TEST(ArchiveRun, AResultCutShortOrPaddedIsNoResult) {
  batch::WorksheetResult result;
  result.Worksheet = "A.WKS";
  result.Output = "out/A";
  result.ExitCode = 1;
  result.Graphs.resize(2);
  result.Graphs[1].Files = {"out/A/MAIN.PIC", "out/A/MAIN.svg"};
  result.Graphs[1].Outcome = batch::GraphOutcome::Failed;
  result.FormulasKeptAsValues = 4;
  result.Out = "out/A/MAIN.PIC\n";
  result.Err = "a note\n";
  std::string bytes = batch::EncodeResult(result);
  batch::WorksheetResult back;
  ASSERT_TRUE(batch::DecodeResult(bytes, back));
  EXPECT_EQ(batch::EncodeResult(back), bytes);
  EXPECT_EQ(back.Graphs[1].Files, result.Graphs[1].Files);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(batch::DecodeResult(bytes.substr(0, size), back)) << size << " bytes";
  }
  EXPECT_FALSE(batch::DecodeResult(bytes + '\0', back));
  std::string hugeCount = bytes;
  // The top byte of the graph count, which follows two texts of 5 bytes and the exit code.
  hugeCount[(8 + 5) * 2 + 8 + 7] = '\x7f';
  EXPECT_FALSE(batch::DecodeResult(hugeCount, back));
}

}  // namespace

TEST(ArchiveRun, TheRunGoesInTheOrderOfTheDiskNames) {
  struct TestCase {
    std::string Before, After;
  };
  // Byte order of the UTF-8 names, ASCII letters without regard to case.
  const TestCase cases[] = {
      {"CATALOG.WKS", "pcsig1988-CURFIT1A.wks"},
      {"pcsig1988-CURFIT1A.wks", "PRNTMENU.WKS"},
      {"a.wks", "B.WKS"},
      {"B.WKS", "b.wks"},  // the same but for case: one order every time
      {"z.wks", "\xc3\xa4.wks"},
      {"ab.wks", "abc.wks"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Before + " < " + c.After);
    EXPECT_TRUE(batch::DiskOrderLess(c.Before, c.After));
    EXPECT_FALSE(batch::DiskOrderLess(c.After, c.Before));
  }

  std::string dir = ScratchDirectory("batch/archive_disk_order");
  for (const char* name : {"PRNTMENU.WKS", "pcsig1988-CURFIT1A.wks", "CATALOG.WKS"}) {
    ASSERT_TRUE(SmallSheet(1).WriteTo(dir + "/" + name));
  }
  RunResult run = RunCommand({dir, "--out", dir + "/out"});
  std::size_t catalog = run.Out.find("/CATALOG/MAIN.PIC");
  std::size_t curfit = run.Out.find("/pcsig1988-CURFIT1A/MAIN.PIC");
  std::size_t menu = run.Out.find("/PRNTMENU/MAIN.PIC");
  ASSERT_NE(catalog, std::string::npos) << run.Out;
  EXPECT_LT(catalog, curfit);
  EXPECT_LT(curfit, menu);
}

TEST(ArchiveRun, OnlyAWorksheetThatWritesTakesItsName) {
  std::string dir = ScratchDirectory("batch/archive_names_taken");
  for (const RefusedFamily& family : RefusedFamilies()) {
    std::string file = family.File;
    if (file != "BOOK.WB1" && file != "BOOK.123") continue;
    WksBuilder start = family.Start;
    ASSERT_TRUE(start.Number("A1", 1).Eof().WriteTo(dir + "/crlfq9" + file.substr(4)));
  }
  ASSERT_TRUE(SmallSheet(1).WriteTo(dir + "/crlfq9.wks"));
  WksBuilder nothing;
  nothing.Bof().Number("A1", 1).Eof();
  ASSERT_TRUE(nothing.WriteTo(dir + "/crlfq9.wk1"));
  ASSERT_TRUE(SmallSheet(2).WriteTo(dir + "/crlfq9.wq1"));
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    std::string out = dir + "/out" + jobs;
    RunResult run = RunCommand({dir, "--out", out, "-j", jobs});
    // .123 first, then .wb1, .wk1, .wks, .wq1; the two that write take crlfq9 and crlfq9-2.
    EXPECT_NE(run.Err.find("crlfq9.123: Not a 1-2-3 worksheet (a 1-2-3 97 or later workbook)"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Out, out + "/crlfq9/MAIN.PIC\n" + out + "/crlfq9/TREND.PIC\n" + out +
                           "/crlfq9-2/MAIN.PIC\n" + out + "/crlfq9-2/TREND.PIC\n");
    EXPECT_NE(run.Err.find("\n5 worksheets (2 could not be read), 6 graphs: 4 written, "
                           "2 refused, 0 failed\n"),
              std::string::npos)
        << run.Err;
    std::vector<std::string> folders;
    for (const auto& item : fs::directory_iterator(out)) {
      folders.push_back(item.path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"crlfq9", "crlfq9-2"}));
  }
}
