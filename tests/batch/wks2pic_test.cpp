// The batch command run in-process on small built worksheets.
#include "batch/wks2pic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "pc/dos.h"
#include "render/draw_graph.h"
#include "support/pic_capture.h"
#include "support/test_paths.h"
#include "support/wks2pic_run.h"
#include "support/wks_builder.h"
#include "support/worksheet_fixture.h"
#include "worksheet/graph_def.h"

namespace {

namespace fs = std::filesystem;

GraphSpec BarGraph() {
  GraphSpec g = ThreeMonthsGraph(1);
  g.Title1 = "Sales";
  return g;
}

GraphSpec LineGraph() {
  GraphSpec g;
  g.Type = 4;
  g.X = "A1..A3";
  g.Series[0] = "B1..B3";
  g.Series[1] = "C1..C3";
  g.Legends[0] = "North";
  g.Legends[1] = "South";
  return g;
}

GraphSpec PieGraph() {
  GraphSpec g;
  g.Type = 2;
  g.X = "A1..A3";
  g.Series[0] = "C1..C3";
  return g;
}

// Three months of two series: the current graph (a bar) and the named graphs TREND and
// QUARTERLY, then (unless left out) EMPTY, which has no ranges.
WksBuilder SalesSheet(bool withEmptyGraph = true) {
  WksBuilder sheet;
  sheet.Bof()
      .Label("A1", "'Jan")
      .Label("A2", "'Feb")
      .Label("A3", "'Mar")
      .Number("B1", 10)
      .Number("B2", 12.5)
      .Number("B3", 9)
      .Integer("C1", 4)
      .Integer("C2", 6)
      .Formula("C3", 7.25)
      .Graph(BarGraph())
      .NamedGraph("TREND", LineGraph())
      .NamedGraph("QUARTERLY", PieGraph());
  if (withEmptyGraph) sheet.NamedGraph("EMPTY", GraphSpec());
  sheet.Eof();
  return sheet;
}

// A folder of its own holding the sheet as SALES.WKS; returns the sheet's path.
std::string WriteSheet(const std::string& test, const WksBuilder& sheet,
                       const std::string& fileName = "SALES.WKS") {
  std::string dir = ScratchDirectory("batch/" + test);
  std::string path = dir + "/" + fileName;
  EXPECT_TRUE(sheet.WriteTo(path));
  return path;
}

std::string Folder(const std::string& path) { return fs::path(path).parent_path().string(); }

TEST(Wks2Pic, DefaultRunWritesMainAndEveryNamedGraph) {
  std::string path = WriteSheet("default_run", SalesSheet(false));
  std::string dir = Folder(path);

  RunResult run = RunCommand({path});

  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out, dir + "/MAIN.PIC\n" + dir + "/TREND.PIC\n" + dir + "/QUARTERL.PIC\n");
  EXPECT_EQ(FilesIn(dir),
            (std::vector<std::string>{"MAIN.PIC", "QUARTERL.PIC", "SALES.WKS", "TREND.PIC"}));
  for (const char* name : {"MAIN.PIC", "TREND.PIC", "QUARTERL.PIC"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = ReadHostFileBytes(dir + "/" + std::string(name));
    ASSERT_GT(bytes.size(), 36u);
    EXPECT_EQ(HexText(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 17)),
              "01 00 00 00 01 00 08 00 44 00 00 00 00 0C 7F 09 06");
    EXPECT_EQ(bytes.back(), 0x60);
  }
}

TEST(Wks2Pic, GraphWithoutAnyRangeIsSkippedWithANote) {
  std::string path = WriteSheet("no_ranges", SalesSheet());
  std::string dir = Folder(path);

  RunResult run = RunCommand({path});

  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten);
  EXPECT_EQ(run.Err, "wks2pic: " + path + ": graph EMPTY: defines no range; skipped\n");
  EXPECT_EQ(run.Out, dir + "/MAIN.PIC\n" + dir + "/TREND.PIC\n" + dir + "/QUARTERL.PIC\n");
}

TEST(Wks2Pic, AGraphWithRangesThatIsRefusedWritesNothingAndFails) {
  GraphSpec xOnly;
  xOnly.X = "A1..A3";
  WksBuilder withRefused;
  withRefused.Bof()
      .Label("A1", "'Jan")
      .Number("B1", 1)
      .Graph(BarGraph())
      .NamedGraph("XONLY", xOnly)
      .Eof();
  std::string path = WriteSheet("refused", withRefused);
  std::string dir = Folder(path);

  RunResult run = RunCommand({path});

  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed);
  EXPECT_EQ(run.Err, "wks2pic: " + path + ": graph XONLY: Define x-y ranges (" + dir +
                         "/XONLY.PIC not written)\n");
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"MAIN.PIC", "SALES.WKS"}));
}

TEST(Wks2Pic, GraphOptionWritesOnlyTheNamedGraphsInTableOrder) {
  struct TestCase {
    std::vector<std::string> Graphs;
    int ExitCode;
    std::vector<std::string> Written;
    std::string Err;
  };
  const TestCase cases[] = {
      {{"TREND"}, batch::ExitAllWritten, {"TREND.PIC"}, ""},
      {{"quarterly", "main"}, batch::ExitAllWritten, {"MAIN.PIC", "QUARTERL.PIC"}, ""},
      {{"TREND", "TREND"}, batch::ExitAllWritten, {"TREND.PIC"}, ""},
      {{"NOSUCH", "TREND"},
       batch::ExitGraphFailed,
       {"TREND.PIC"},
       ": no graph named NOSUCH (wks2pic --list shows them)\n"},
  };
  int n = 0;
  for (const TestCase& c : cases) {
    std::string label;
    for (const std::string& g : c.Graphs) label += g + " ";
    SCOPED_TRACE(label);
    std::string path = WriteSheet("graph_option_" + std::to_string(n++), SalesSheet());
    std::vector<std::string> args = {path};
    for (const std::string& g : c.Graphs) {
      args.push_back("--graph");
      args.push_back(g);
    }
    RunResult run = RunCommand(args);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
    EXPECT_EQ(run.Err, c.Err.empty() ? "" : "wks2pic: " + path + c.Err);
    std::vector<std::string> expected = c.Written;
    expected.push_back("SALES.WKS");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(Folder(path)), expected);
  }
}

// Names longer than the program's 12 characters, and names whose first 8 characters end in a
// blank, which DOS drops from the file name.
WksBuilder LongNamesSheet() {
  WksBuilder sheet;
  sheet.Bof()
      .Label("A1", "'Jan")
      .Number("B1", 10)
      .Integer("C1", 4)
      .Graph(BarGraph())
      .NamedGraph("QUARTERLY SALES", LineGraph())
      .NamedGraph("LABELED DATA", BarGraph())
      .NamedGraph("BAR--1 RESULTS", BarGraph())
      .Eof();
  return sheet;
}

// The 12-character names beside the stored ones, and the file names as the disk holds them.
TEST(Wks2Pic, ListPrintsTheGraphTableAndWritesNothing) {
  struct TestCase {
    const char* Name;
    WksBuilder Sheet;
    std::string Out;
  };
  const TestCase cases[] = {
      {"sales", SalesSheet(),
       "Entry  Name         Type   Ranges         PIC file      Stored name\n"
       "    0  MAIN         Bar    X A . . . . .  MAIN.PIC\n"
       "    1  TREND        Line   X A B . . . .  TREND.PIC     \"TREND\"\n"
       "    2  QUARTERLY    Pie    X A . . . . .  QUARTERL.PIC  \"QUARTERLY\"\n"
       "    3  EMPTY        XY     . . . . . . .  EMPTY.PIC     \"EMPTY\"\n"},
      {"long names", LongNamesSheet(),
       "Entry  Name         Type   Ranges         PIC file      Stored name\n"
       "    0  MAIN         Bar    X A . . . . .  MAIN.PIC\n"
       "    1  QUARTERLY SA Line   X A B . . . .  QUARTERL.PIC  \"QUARTERLY SALES\"\n"
       "    2  LABELED DATA Bar    X A . . . . .  LABELED.PIC   \"LABELED DATA\"\n"
       "    3  BAR--1 RESUL Bar    X A . . . . .  BAR--1 R.PIC  \"BAR--1 RESULTS\"\n"},
  };
  int n = 0;
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string path = WriteSheet("list_" + std::to_string(n++), c.Sheet);
    RunResult run = RunCommand({path, "--list"});
    EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(FilesIn(Folder(path)), std::vector<std::string>{"SALES.WKS"});
  }
}

TEST(Wks2Pic, GraphTakesTheStoredNameOrItsTwelveCharacterForm) {
  struct TestCase {
    std::string Graph;
    std::string Written;
  };
  const TestCase cases[] = {
      {"QUARTERLY SALES", "QUARTERL.PIC"}, {"quarterly sa", "QUARTERL.PIC"},
      {"LabeledData", "LABELED.PIC"},      {"BAR--1 RESULTS", "BAR--1 R.PIC"},
      {"BAR--1 RESUL", "BAR--1 R.PIC"},
  };
  int n = 0;
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Graph);
    std::string path = WriteSheet("long_names_" + std::to_string(n++), LongNamesSheet());
    RunResult run = RunCommand({path, "--graph", c.Graph});
    EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
    EXPECT_EQ(run.Out, Folder(path) + "/" + c.Written + "\n");
    EXPECT_EQ(FilesIn(Folder(path)), (std::vector<std::string>{c.Written, "SALES.WKS"}));
  }
}

TEST(Wks2Pic, CellsPrintsTheFilesCellsAsCsv) {
  WksBuilder sheet;
  sheet.Bof()
      .Label("A1", "'Caf\x82 cr\x8Ame")  // code page 437: e acute, e grave
      .Label("B1", "\"Say \"hi\", then")
      .Number("A2", 2.5)
      .Number("B2", 0.1)
      .Integer("C2", -1)
      .Formula("A3", 1234.75)
      .Blank("B3")
      .Label("C3", "' padded ")
      .Formula("A4", std::nan(""))  // a formula's ERR or NA
      .Blank("A4")                  // a later record for the same cell replaces it
      .Formula("B4", std::nan(""))
      .Number("C4", std::nan(""))
      .Eof();
  std::string path = WriteSheet("cells", sheet);

  RunResult run = RunCommand({path, "--cells"});

  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  // 0.1 as the file holds it, not as the program's 6-byte real (0.09999999999990905).
  EXPECT_EQ(run.Out,
            "cell,kind,value\n"
            "A1,label,'Café crème\n"
            "B1,label,\"\"\"Say \"\"hi\"\", then\"\n"
            "A2,number,2.5\n"
            "B2,number,0.1\n"
            "C2,integer,-1\n"
            "A3,formula,1234.75\n"
            "B3,blank,\n"
            "C3,label,\"' padded \"\n"
            "A4,blank,\n"
            "B4,formula,ERR\n"
            "C4,number,ERR\n");
}

TEST(Wks2Pic, ADamagedWorksheetIsNamedAndItsGraphsDrawnFromWhatWasRead) {
  WksBuilder cut;
  cut.Bof()
      .Label("A1", "'Jan")
      .Label("A2", "'Feb")
      .Label("A3", "'Mar")
      .Number("B1", 10)
      .Number("B2", 12.5)
      .Number("B3", 9)
      .Graph(BarGraph())
      .RawWithLength(wks_opcode::Number, 13, {0xFF, 0, 0});
  std::string path = WriteSheet("damaged_sheet", cut, "CUT.WKS");

  RunResult run = RunCommand({path});

  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Err, "wks2pic: " + path + ": damaged worksheet: the file ends inside a record\n");
  EXPECT_EQ(run.Out, Folder(path) + "/MAIN.PIC\n");
  EXPECT_EQ(FilesIn(Folder(path)), (std::vector<std::string>{"CUT.WKS", "MAIN.PIC"}));
}

TEST(Wks2Pic, WorksheetProblemsAreNamedAndNothingIsWritten) {
  std::string dir = ScratchDirectory("batch/worksheet_problems");
  WksBuilder cut;
  cut.Bof().Number("A1", 1).Graph(BarGraph()).RawWithLength(wks_opcode::Number, 13, {0xFF, 0, 0});
  ASSERT_TRUE(cut.WriteTo(dir + "/CUT.WKS"));
  fs::create_directories(dir + "/FOLDER.WKS");
  ASSERT_EQ(mkfifo((dir + "/PIPE.WKS").c_str(), 0600), 0);
  WksBuilder works;
  works.Raw(0x00FF, {0x04, 0x04}).Number("A1", 1).Eof();
  ASSERT_TRUE(works.WriteTo(dir + "/WORKS.WKS"));
  struct TestCase {
    std::string File;
    std::vector<std::string> Extra;
    std::string Err;
  };
  const TestCase cases[] = {
      {"MISSING.WKS", {}, ": cannot open the worksheet: no such file\n"},
      {"FOLDER.WKS",
       {},
       ": cannot open the worksheet: it is a folder without *.W?? or *.123 files\n"
       "1 worksheet (1 could not be read), 0 graphs: 0 written, 0 refused, 0 failed\n"},
      {"PIPE.WKS", {}, ": cannot open the worksheet: not a regular file\n"},
      {"CUT.WKS", {"--list"}, ": damaged worksheet: the file ends inside a record\n"},
      {"WORKS.WKS", {}, ": Not a 1-2-3 worksheet (a Works spreadsheet)\n"},
      {"WORKS.WKS", {"--cells"}, ": Not a 1-2-3 worksheet (a Works spreadsheet)\n"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.File);
    std::vector<std::string> args = {dir + "/" + c.File};
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    RunResult run = RunCommand(args);
    EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
    EXPECT_EQ(run.Err, "wks2pic: " + dir + "/" + c.File + c.Err);
    EXPECT_EQ(FilesIn(dir),
              (std::vector<std::string>{"CUT.WKS", "FOLDER.WKS", "PIPE.WKS", "WORKS.WKS"}));
  }
}

TEST(Wks2Pic, CommandLineProblemsAndInformation) {
  std::string path = WriteSheet("command_line", SalesSheet());
  struct TestCase {
    std::vector<std::string> Args;
    int ExitCode;
    std::string OutStart;
    std::string ErrStart;
  };
  const TestCase cases[] = {
      {{}, batch::ExitUsage, "", "wks2pic: worksheet is required"},
      {{"--help"}, batch::ExitAllWritten, "Writes the graphs of a WKS worksheet", ""},
      {{"--version"}, batch::ExitAllWritten, "wks2pic 1.00", ""},
      {{path, "--list", "--graph", "MAIN"},
       batch::ExitUsage,
       "",
       "wks2pic: --graph excludes --list"},
      {{path, "--cells", "--svg"}, batch::ExitUsage, "", "wks2pic: --svg excludes --cells"},
      {{path, "--bogus"}, batch::ExitUsage, "", "wks2pic: unknown option --bogus\n"},
      {{"--bogus"}, batch::ExitUsage, "", "wks2pic: unknown option --bogus\n"},
      {{path, "--out"}, batch::ExitUsage, "", "wks2pic: --out needs a value (FOLDER)\n"},
      {{path, "-j", "0"}, batch::ExitUsage, "", "wks2pic: --jobs: wants a whole number"},
      {{path, "-j", "two"}, batch::ExitUsage, "", "wks2pic: --jobs: wants a whole number"},
  };
  for (const TestCase& c : cases) {
    std::string label;
    for (const std::string& a : c.Args) label += a + " ";
    SCOPED_TRACE(label);
    RunResult run = RunCommand(c.Args);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Out.substr(0, c.OutStart.size()), c.OutStart) << run.Out;
    EXPECT_EQ(run.Err.substr(0, c.ErrStart.size()), c.ErrStart) << run.Err;
  }
  EXPECT_EQ(FilesIn(Folder(path)), std::vector<std::string>{"SALES.WKS"});
}

TEST(Wks2Pic, OutFolderIsMadeAndTakesTheFiles) {
  std::string path = WriteSheet("out_folder", SalesSheet());
  std::string out = Folder(path) + "/pictures/2024";

  RunResult run = RunCommand({path, "--out", out, "--graph", "MAIN", "--svg"});

  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Out, out + "/MAIN.PIC\n" + out + "/MAIN.svg\n");
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"MAIN.PIC", "MAIN.svg"}));
  std::vector<uint8_t> svg = ReadHostFileBytes(out + "/MAIN.svg");
  std::string text(svg.begin(), svg.end());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("Sales"), std::string::npos);  // the title drawn from its text record
}

TEST(Wks2Pic, PicBytesEqualThoseOfTheInteractivePath) {
  WksBuilder sheet = SalesSheet();
  std::string path = WriteSheet("same_bytes", sheet);
  RunResult run = RunCommand({path});
  ASSERT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;  // EMPTY defines nothing: skipped

  struct TestCase {
    int Entry;
    std::string Name;
    std::string File;
  };
  const TestCase cases[] = {
      {0, "MAIN", "MAIN.PIC"}, {1, "TREND", "TREND.PIC"}, {2, "QUARTERLY", "QUARTERL.PIC"}};
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string dir = LoadWorksheetForTest(sheet);
    GraphDef saved = CurrentGraph;
    if (c.Entry > 0) CurrentGraph = *NamedGraphTable[c.Entry].Definition;
    CreateGraphFile(c.Name);
    CurrentGraph = saved;
    std::vector<uint8_t> interactive = ReadHostFileBytes(dir + "/" + c.File);
    std::vector<uint8_t> batch = ReadHostFileBytes(Folder(path) + "/" + c.File);
    ASSERT_FALSE(interactive.empty());
    EXPECT_EQ(HexDiff(batch, interactive), "");
  }
}

TEST(Wks2Pic, HostileGraphNamesStayInsideTheFolder) {
  WksBuilder sheet;
  sheet.Bof()
      .Label("A1", "'Jan")
      .Number("B1", 3)
      .Number("B2", 4)
      .Label("A2", "'Feb")
      .NamedGraph("..\\..\\EVIL", BarGraph())
      .NamedGraph("../../EVIL", BarGraph())
      .NamedGraph("C:\\EVIL.PIC", BarGraph())
      .Eof();
  std::string root = ScratchDirectory("batch/hostile_names");
  std::string dir = root + "/a/b";
  fs::create_directories(dir);
  ASSERT_TRUE(sheet.WriteTo(dir + "/SALES.WKS"));

  RunResult run = RunCommand({dir + "/SALES.WKS", "--graph", "..\\..\\EVIL", "--graph",
                              "../../EVIL", "--graph", "C:\\EVIL.PIC"});

  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(FilesIn(root), std::vector<std::string>{"a"});
  EXPECT_EQ(FilesIn(root + "/a"), std::vector<std::string>{"b"});
  for (const std::string& name : FilesIn(dir)) {
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find('\\'), std::string::npos);
  }
}

TEST(Wks2Pic, AGraphNamedLikeTheWorksheetNeverReplacesIt) {
  WksBuilder sheet;
  sheet.Bof()
      .Label("A1", "'Jan")
      .Number("B1", 3)
      .NamedGraph("SALES.WKS", BarGraph())
      .NamedGraph("sales.wks", BarGraph())
      .Eof();
  std::string path = WriteSheet("worksheet_name", sheet, "sales.wks");
  std::vector<uint8_t> before = ReadHostFileBytes(path);

  RunResult run = RunCommand({path, "--graph", "SALES.WKS"});

  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed);
  // The file is named as the disk holds it.
  std::string refusal = "wks2pic: " + path + ": graph SALES.WKS: its file " + Folder(path) +
                        "/sales.wks would replace the worksheet; not written\n";
  EXPECT_NE(run.Err.find(refusal), std::string::npos) << run.Err;  // sales.wks is refused too
  EXPECT_EQ(HexDiff(ReadHostFileBytes(path), before), "");
}

// PLOTGEN_HEAP set for one test.
class HeapSetting {
 public:
  explicit HeapSetting(const char* value) { setenv("PLOTGEN_HEAP", value, 1); }
  ~HeapSetting() { unsetenv("PLOTGEN_HEAP"); }
};

TEST(Wks2Pic, ASheetTooLargeForTheHeapIsReportedAndDrawnFromWhatFitted) {
  WksBuilder sheet;
  sheet.Bof().Graph(BarGraph());
  for (uint16_t row = 0; row < 2000; ++row) sheet.Number(WksCell(1, row), row);
  sheet.Eof();
  std::string path = WriteSheet("too_large", sheet);
  HeapSetting heap("64k");

  RunResult run = RunCommand({path});

  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Err, "wks2pic: " + path +
                         ": the worksheet does not fit into memory; only part of it was loaded\n");
  EXPECT_EQ(FilesIn(Folder(path)), (std::vector<std::string>{"MAIN.PIC", "SALES.WKS"}));
}

TEST(Wks2Pic, AHeapSettingThatIsNoSizeIsAUsageError) {
  std::string path = WriteSheet("bad_heap", SalesSheet());
  HeapSetting heap("plenty");

  RunResult run = RunCommand({path});

  EXPECT_EQ(run.ExitCode, batch::ExitUsage);
  EXPECT_NE(run.Err.find("PLOTGEN_HEAP"), std::string::npos) << run.Err;
  EXPECT_EQ(FilesIn(Folder(path)), std::vector<std::string>{"SALES.WKS"});
}

}  // namespace
