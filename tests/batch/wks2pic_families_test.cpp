// wks2pic on files of the other worksheet families: refused whole, or read as the peers read them.
#include "batch/wks2pic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "support/refused_families.h"
#include "support/release3_builder.h"
#include "support/test_paths.h"
#include "support/wks2pic_run.h"
#include "support/wks_builder.h"

namespace {

namespace fs = std::filesystem;

const char* const Wks2Csv = "/usr/bin/wks2csv";

GraphSpec BarGraph() {
  GraphSpec g = ThreeMonthsGraph(1);
  g.Title1 = "Sales";
  return g;
}

// Three months of one series as a 1-2-3 worksheet holds them, after first.
WksBuilder SheetAfter(WksBuilder first) {
  first.Label("A1", "'Jan").Label("A2", "'Feb").Label("A3", "'Mar");
  first.Number("B1", 10).Number("B2", 12.5).Number("B3", 9).Graph(BarGraph()).Eof();
  return first;
}

TEST(Wks2PicFamilies, FilesOfAFamilyNotReadAreRefusedByEveryModeAndNothingIsWritten) {
  int n = 0;
  for (const RefusedFamily& c : FamiliesNoCommandReads()) {
    std::string dir = ScratchDirectory("batch/refused_family_" + std::to_string(n++));
    std::string path = dir + "/" + c.File;
    ASSERT_TRUE(SheetAfter(c.Start).WriteTo(path));
    for (std::vector<std::string> mode :
         {std::vector<std::string>{}, {"--list"}, {"--cells"}, {"--svg", "--dxf"}}) {
      SCOPED_TRACE(std::string(c.File) + (mode.empty() ? "" : " " + mode.front()));
      mode.insert(mode.begin(), path);
      RunResult run = RunCommand(mode);
      EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "wks2pic: " + path + ": " + RefusalText(c) + "\n");
      EXPECT_EQ(FilesIn(dir), std::vector<std::string>{c.File});
    }
  }
}

// A text file named like a worksheet, an empty one, cells without a first record: refused as
// no worksheet at all, before any folder is made.
TEST(Wks2PicFamilies, AFileThatIsNoWorksheetIsRefusedAndNothingIsMade) {
  const std::string text = "Notes for the sales sheet\r\n";
  const std::pair<const char*, std::vector<uint8_t>> files[] = {
      {"NOTES.WKS", std::vector<uint8_t>(text.begin(), text.end())},
      {"EMPTY.WKS", {}},
      {"CELLS.WKS", WksBuilder().Number("A1", 1).Graph(BarGraph()).Eof().Bytes()},
  };
  for (const auto& [file, bytes] : files) {
    std::string dir = ScratchDirectory(std::string("batch/not_a_worksheet_") + file);
    std::string path = dir + "/" + file;
    ASSERT_TRUE(WksBuilder().RawBytes(bytes).WriteTo(path));
    for (std::vector<std::string> mode :
         {std::vector<std::string>{"--out", dir + "/out"}, {"--cells"}, {"--list"}}) {
      SCOPED_TRACE(std::string(file) + " " + mode.front());
      mode.insert(mode.begin(), path);
      RunResult run = RunCommand(mode);
      EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "wks2pic: " + path + ": Not a worksheet\n");
      EXPECT_EQ(FilesIn(dir), std::vector<std::string>{file}) << "no folder, no picture";
    }
  }
}

// A later release's workbook: nothing to draw or list, since its graphs are not read; its
// cells, every sheet's, are printed by --cells.
TEST(Wks2PicFamilies, ALaterReleaseWorkbookGivesItsCellsButNoGraphs) {
  int n = 0;
  for (const RefusedFamily& c : RefusedFamilies()) {
    if (!c.ReadByTheWorkbook) continue;
    std::string dir = ScratchDirectory("batch/later_release_" + std::to_string(n++));
    std::string path = dir + "/" + c.File;
    ASSERT_TRUE(WksBuilder(c.Start).Eof().WriteTo(path));
    for (std::vector<std::string> mode : {std::vector<std::string>{}, {"--list"}, {"--svg"}}) {
      SCOPED_TRACE(std::string(c.File) + (mode.empty() ? "" : " " + mode.front()));
      mode.insert(mode.begin(), path);
      RunResult run = RunCommand(mode);
      EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err,
                "wks2pic: " + path + ": " + RefusalText(c) + ": its graphs are not read\n");
      EXPECT_EQ(FilesIn(dir), std::vector<std::string>{c.File});
    }
  }
}

TEST(Wks2PicFamilies, CellsOfEverySheetAreNamedWithTheirSheet) {
  std::string dir = ScratchDirectory("batch/later_release_cells");
  Release3Builder book;
  book.Bof(Wk3Code, 1)
      .SheetName(0, "SALES")
      .Label("A:A1", "'Caf\x82, bar")
      .Number("A:B1", 0.1)
      .Number("A:B1", 2.5)  // the later record of an address wins
      .Small("B:C3", 0x0002)
      .Na("B:A1")
      .TextFormula("B:A2", Release3Code().Text("x").Return(), "done")
      .Formula("B:A3", 7, Release3Code().Cell("A:B1").Return())
      .Eof();
  ASSERT_TRUE(book.WriteTo(dir + "/BOOK.WK3"));
  RunResult run = RunCommand({dir + "/BOOK.WK3", "--cells"});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out,
            "cell,kind,value\n"
            "A:A1,label,\"'Caf\u00e9, bar\"\n"
            "A:B1,number,2.5\n"
            "B:A1,number,NA\n"
            "B:A2,formula,done\n"
            "B:A3,formula,7\n"
            "B:C3,number,1\n");
}

TEST(Wks2PicFamilies, ALaterReleaseWorkbookThatCannotBeReadWhole) {
  std::string dir = ScratchDirectory("batch/later_release_damaged");
  Release3Builder cut;
  cut.Bof().Number("A1", 1).RawWithLength(release3_opcode::Number, 14, {0, 0});
  ASSERT_TRUE(cut.WriteTo(dir + "/CUT.WK4"));
  RunResult run = RunCommand({dir + "/CUT.WK4", "--cells"});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Out, "cell,kind,value\nA:A1,number,1\n");
  EXPECT_EQ(run.Err,
            "wks2pic: " + dir + "/CUT.WK4: damaged worksheet: the file ends inside a record\n");

  Release3Builder locked;
  locked.Bof().Password().Number("A1", 1).Eof();
  ASSERT_TRUE(locked.WriteTo(dir + "/LOCKED.123"));
  run = RunCommand({dir + "/LOCKED.123", "--cells"});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "wks2pic: " + dir +
                         "/LOCKED.123: Not a 1-2-3 worksheet (a password-protected 1-2-3 file)\n");
}

TEST(Wks2PicFamilies, AQuattroNotebookGivesItsCellsAndSaysItsGraphIsNotRead) {
  GraphSpec quattro = BarGraph();
  quattro.BodyLength = Wq2GraphBodyLength;
  WksBuilder sheet;
  sheet.Bof(Wq2Version)
      .PagedCells()
      .QuattroLabel("A1", "'foo")
      .Number("B1", 2.5)
      .QuattroFormula("C1", 7)
      .Graph(quattro)
      .Eof();
  std::string dir = ScratchDirectory("batch/quattro_notebook");
  std::string path = dir + "/NOTEBOOK.WQ2";
  ASSERT_TRUE(sheet.WriteTo(path));
  const std::string note = "wks2pic: " + path + ": Quattro Pro graph settings are not read\n";

  RunResult cells = RunCommand({path, "--cells"});
  EXPECT_EQ(cells.ExitCode, batch::ExitAllWritten);
  EXPECT_EQ(cells.Err, note);
  EXPECT_EQ(cells.Out,
            "cell,kind,value\n"
            "A1,label,'foo\n"
            "B1,number,2.5\n"
            "C1,formula,7\n");

  RunResult list = RunCommand({path, "--list"});
  EXPECT_EQ(list.ExitCode, batch::ExitAllWritten);
  EXPECT_EQ(list.Err, note);
  EXPECT_EQ(list.Out,
            "Entry  Name         Type   Ranges         PIC file      Stored name\n"
            "    0  MAIN         XY     . . . . . . .  MAIN.PIC\n");

  RunResult draw = RunCommand({path});
  EXPECT_EQ(draw.ExitCode, batch::ExitAllWritten);
  EXPECT_EQ(draw.Out, "");
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"NOTEBOOK.WQ2"}) << "nothing drawn from it";
}

TEST(Wks2PicFamilies, ListNamesTheTypesAsTheGraphsAreDrawn) {
  WksBuilder sheet;
  sheet.Bof(Wk1Version).Number("B1", 1);
  for (uint8_t type : {0, 3, 5, 9}) {
    GraphSpec g = BarGraph();
    g.Type = type;
    sheet.NamedGraph("T" + std::to_string(type), g);
  }
  sheet.Eof();
  std::string path = ScratchDirectory("batch/list_types") + "/TYPES.WK1";
  ASSERT_TRUE(sheet.WriteTo(path));
  RunResult run = RunCommand({path, "--list"});
  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Out,
            "Entry  Name         Type   Ranges         PIC file      Stored name\n"
            "    0  MAIN         XY     . . . . . . .  MAIN.PIC\n"
            "    1  T0           XY     X A . . . . .  T0.PIC        \"T0\"\n"
            "    2  T3           Stack  X A . . . . .  T3.PIC        \"T3\"\n"
            "    3  T5           Stack  X A . . . . .  T5.PIC        \"T5\"\n"
            "    4  T9           #9     X A . . . . .  T9.PIC        \"T9\"\n");
}

// The cells of a CSV line: quoted fields with doubled quotes inside, or bare ones.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string RunWks2Csv(const std::string& path) {
  std::string output;
  FILE* pipe = popen((std::string(Wks2Csv) + " '" + path + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  pclose(pipe);
  return output;
}

// wks2csv's cells by name ("B3"), leaving out the empty ones; its first line names columns.
std::map<std::string, std::string> Wks2CsvCells(const std::string& csv) {
  std::map<std::string, std::string> cells;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  for (int row = 1; std::getline(lines, line); ++row) {
    std::vector<std::string> fields = CsvFields(line);
    for (std::size_t column = 0; column < fields.size(); ++column) {
      if (fields[column].empty()) continue;
      std::string name(1, static_cast<char>('A' + column));
      cells[name + std::to_string(row)] = fields[column];
    }
  }
  return cells;
}

// A number shown as wks2csv shows it (6 significant digits), or a label without its prefix.
bool SameCell(const std::string& kind, const std::string& ours, const std::string& theirs) {
  if (kind == "label") return ours.size() >= 1 && ours.substr(1) == theirs;
  if (kind != "number" && kind != "integer") return false;
  double value = std::stod(ours);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%g", value);
  double their = std::stod(theirs);
  return shown == theirs || std::fabs(value - their) <= 5e-6 * std::fabs(their);
}

TEST(Wks2PicFamilies, QuattroCellsAgreeWithWks2csv) {
  if (!fs::exists(Wks2Csv)) GTEST_SKIP() << Wks2Csv << " is missing (Debian libwps-tools)";
  for (bool notebook : {false, true}) {
    SCOPED_TRACE(notebook ? "WQ2" : "WQ1");
    WksBuilder sheet;
    sheet.Bof(notebook ? Wq2Version : Wq1Version);
    if (notebook) sheet.PagedCells();
    const double numbers[] = {1234.5678, 0.000123456, -7.5, 12345678.9, 1e-10, 2.0 / 3, 1e15};
    for (int k = 0; k < 7; ++k) sheet.Number(WksCell(0, static_cast<uint16_t>(k)), numbers[k]);
    sheet.QuattroLabel("B1", "'say \"hi\"!")
        .QuattroLabel("B2", "^a,b")
        .QuattroLabel("B3", "\"right")
        .Integer("C1", -42)
        .Integer("C4", 32767)
        .QuattroFormula("D2", 19.25)
        .QuattroFormula("D3", -0.125)
        .QuattroLabel("E7", "'last");
    if (notebook) sheet.QuattroPage(1).Number("F1", 99).QuattroPageEnd();
    sheet.Eof();
    std::string path = ScratchDirectory(notebook ? "batch/wks2csv_wq2" : "batch/wks2csv_wq1") +
                       (notebook ? "/CELLS.WQ2" : "/CELLS.WQ1");
    ASSERT_TRUE(sheet.WriteTo(path));

    std::map<std::string, std::string> theirs = Wks2CsvCells(RunWks2Csv(path));
    RunResult run = RunCommand({path, "--cells"});
    ASSERT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
    std::istringstream lines(run.Out);
    std::string line;
    std::getline(lines, line);
    int compared = 0;
    while (std::getline(lines, line)) {
      std::vector<std::string> ours = CsvFields(line);
      ASSERT_EQ(ours.size(), 3u) << line;
      SCOPED_TRACE(line);
      ASSERT_EQ(theirs.count(ours[0]), 1u) << "wks2csv has no " << ours[0];
      EXPECT_TRUE(SameCell(ours[1], ours[2], theirs[ours[0]])) << "wks2csv: " << theirs[ours[0]];
      theirs.erase(ours[0]);
      ++compared;
    }
    EXPECT_EQ(compared, 15);
    EXPECT_TRUE(theirs.empty()) << "cells only wks2csv has, first " << theirs.begin()->first;
  }
}

}  // namespace
