// The main menu's commands as a user runs them: Exit, Retrieve, Dir, View and Pic.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/wks2pic.h"
#include "shell/main_menu_fixture.h"
#include "state/settings.h"
#include "support/pic_capture.h"
#include "worksheet/graph_def.h"

namespace {

const std::string Closing = "This program to be used in conjuction with TABLIX and PLAN ARTISAN!";
const std::string ExitHelp = "YES take me to DOS!";

TEST_F(MainMenuRun, ExitAsksFirstAndOnlyYesLeaves) {
  struct TestCase {
    const char* Keys;  // before the final Exit with Yes
    int ExitBars;      // times the No/Yes bar was shown in all
  };
  const TestCase cases[] = {
      {"", 1},
      {"en", 2},     // No by its letter
      {"e\r", 2},    // Enter on the highlighted No
      {"e\x1b", 2},  // Esc
      {"\x1b"
       "e\x1b",
       2},  // Esc in the main menu runs no command
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Keys));
    host_ = host::ScriptedHost{};
    Keys(" ");
    Keys(c.Keys);
    EXPECT_EQ(RunToExit(), 0);
    EXPECT_EQ(host_.Stdout(), Closing + "\r\n");
    EXPECT_TRUE(Settings.QuitRequested);
    int bars = 0;
    bool wasExitBar = false;
    for (const std::vector<std::string>& lines : AllScreenLines()) {
      bool isExitBar = lines[2].find(ExitHelp) != std::string::npos ||
                       lines[2].find("No, return back to PLOTGEN") != std::string::npos;
      if (isExitBar && !wasExitBar) ++bars;
      wasExitBar = isExitBar;
    }
    EXPECT_EQ(bars, c.ExitBars);
  }
}

TEST_F(MainMenuRun, ViewAndPicBeforeAnyRetrieveRefuseTheDefaultGraph) {
  Keys(" ");
  Keys("v\r");
  Key(scan::F10);
  Keys("\x1b");  // the error box waits for Esc
  Keys("p\r");
  Key(scan::F10);
  Keys("\x1b");
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_TRUE(EverShown("*** Define x-y ranges ***, Press [ESC] to Continue"));
  EXPECT_TRUE(EverShown("None"));
  // A refused graph leaves no empty PIC file behind.
  EXPECT_FALSE(std::filesystem::exists(HostPath("MAIN.PIC")));
}

TEST_F(MainMenuRun, PicWritesTheMarkedEntriesInTableOrderAsWks2picDoes) {
  Write(SheetWithNamedGraphs(6), "SALES.WKS");
  Keys(" ");
  Retrieve("sales");
  Keys("p\r");  // entry 0
  Key(scan::Down, 2);
  Keys("\r");  // entry 2
  Key(scan::Down, 3);
  Keys("\r");  // entry 5
  Key(scan::F10);
  EXPECT_EQ(RunToExit(), 0);
  for (const char* name : {"MAIN.PIC", "G2.PIC", "G5.PIC"}) {
    EXPECT_TRUE(std::filesystem::exists(HostPath(name))) << name;
  }
  for (const char* name : {"G1.PIC", "G3.PIC", "G4.PIC", "G6.PIC"}) {
    EXPECT_FALSE(std::filesystem::exists(HostPath(name))) << name;
  }
  EXPECT_TRUE(Settings.GraphMarks[0] && Settings.GraphMarks[2] && Settings.GraphMarks[5]);

  const std::string batchFolder = folder_ + "/batch";
  std::ostringstream out, err;
  ASSERT_EQ(batch::RunWks2Pic({HostPath("SALES.WKS"), "--out", batchFolder, "--graph", "MAIN",
                               "--graph", "G2", "--graph", "G5"},
                              out, err),
            batch::ExitAllWritten)
      << err.str();
  for (const char* name : {"MAIN.PIC", "G2.PIC", "G5.PIC"}) {
    std::vector<uint8_t> menu = ReadHostFileBytes(HostPath(name));
    std::vector<uint8_t> batch = ReadHostFileBytes(batchFolder + "/" + name);
    EXPECT_FALSE(menu.empty());
    EXPECT_EQ(HexDiff(menu, batch), "") << name;
  }
}

TEST_F(MainMenuRun, APicFileThatCannotBeWrittenIsSaidAndLeavesWhatWasThere) {
  Write(SheetWithNamedGraphs(2), "SALES.WKS");
  // Nothing can be renamed over a folder, so the finished file cannot take its place.
  std::filesystem::create_directory(HostPath("G1.PIC"));
  Keys(" ");
  Retrieve("sales");
  Keys("p");
  Key(scan::Down);
  Keys("\r");
  Key(scan::Down);
  Keys("\r");
  Key(scan::F10);
  Keys("\x1b");  // the error box of G1 waits for Esc; G2 is written after it
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_TRUE(EverShown("*** Disk Error ***, Press [ESC] to Continue"));
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("G1.PIC")));
  EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("G2.PIC")));
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder_))
    files += item.is_regular_file();
  EXPECT_EQ(files, 2) << "SALES.WKS and G2.PIC, no temporary file left";
}

TEST_F(MainMenuRun, TypedNamesGetTheDefaultExtensionAndAreCutToEightLetters) {
  struct TestCase {
    const char* Typed;
    const char* FileName;  // as written to the data directory
    const char* Loaded;    // WorksheetName afterwards
    const char* Shown;     // in the status line
  };
  // A long name the disk holds is taken whole, with or without its extension, in any case,
  // and the status line names it as the disk does, cut where it does not fit.
  const TestCase cases[] = {
      {"sales", "SALES.WKS", "SALES.WKS", "[SALES.WKS   ]"},
      {"sales.wk1", "SALES.WK1", "SALES.WK1", "[SALES.WK1   ]"},
      {"quarterlyq", "QUARTERL.WKS", "QUARTERL.WKS", "[QUARTERL.WKS]"},
      {" sa les ", "SALES.WKS", "SALES.WKS", "[SALES.WKS   ]"},
      {"pcsig1760-sample", "pcsig1760-sample.wks", "PCSIG1760-SA", "[pcsig1760-sample\xc2\xbb]"},
      {"PCSIG1760-Sample.Wks", "pcsig1760-sample.wks", "PCSIG1760-SA",
       "[pcsig1760-sample\xc2\xbb]"},
      {"quarterly.wk1", "quarterly.wk1", "QUARTERLY.WK", "[quarterly.wk1]"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    SetUp();
    host_ = host::ScriptedHost{};
    Write(SheetWithNamedGraphs(2), c.FileName);
    Keys(" ");
    Retrieve(c.Typed);
    EXPECT_EQ(RunToExit(), 0);
    EXPECT_EQ(Settings.WorksheetName, c.Loaded);
    EXPECT_EQ(NamedGraphCount, 2);
    EXPECT_NE(LastLines()[24].find(c.Shown), std::string::npos) << LastLines()[24];
  }
}

TEST_F(MainMenuRun, ThePickerNamesTheSelectedFileAsTheDiskHoldsIt) {
  Write(SheetWithNamedGraphs(2), "pcsig1760-sample.wks");
  Write(SheetWithNamedGraphs(3), "SALES.WKS");
  Keys(" ");
  Keys("r");
  constexpr uint8_t End = 0x4F;
  Key(End);         // to SALES.WKS, the last entry, a name the disk holds as it is
  Key(scan::Left);  // back to PCSIG1~1.WKS, and on to load it
  Keys("\r");
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_TRUE(EverShown("PCSIG1~1.WKS"));
  EXPECT_TRUE(EverShown("\xe2\x96\x8cpcsig1760-sample.wks "));  // on the menu line
  EXPECT_EQ(NamedGraphCount, 2);
  EXPECT_NE(LastLines()[24].find("[pcsig1760-sample"), std::string::npos) << LastLines()[24];
}

TEST_F(MainMenuRun, AMissingWorksheetShowsDiskErrorAndKeepsTheLoadedOne) {
  Write(SheetWithNamedGraphs(3), "SALES.WKS");
  Keys(" ");
  Retrieve("sales");
  Retrieve("nothere");
  Keys("\x1b");
  Keys("r\x1b");  // Esc in the picker: nothing changes
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_TRUE(EverShown("*** Disk Error ***, Press [ESC] to Continue"));
  EXPECT_EQ(NamedGraphCount, 3);
  EXPECT_NE(LastLines()[10].find("G1"), std::string::npos);
}

TEST_F(MainMenuRun, AWorksSpreadsheetIsRefusedAndADamagedSheetGivesWhatWasRead) {
  Write(SheetWithNamedGraphs(3), "SALES.WKS");
  WksBuilder works;
  works.Raw(0x00FF, {0x04, 0x04}).Number("A1", 1).Eof();
  Write(works, "WORKS.WKS");
  WksBuilder cut;
  cut.Bof().Number("A1", 1).RawWithLength(wks_opcode::Number, 13, {0xFF, 0, 0});
  Write(cut, "CUT.WKS");
  Keys(" ");
  Retrieve("sales");
  Retrieve("works");
  Keys("\x1b");
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_TRUE(EverShown("*** Can't read a Works spreadsheet ***, Press [ESC] to Continue"));
  EXPECT_EQ(NamedGraphCount, 3) << "the loaded worksheet stays";

  SetUp();
  host_ = host::ScriptedHost{};
  Write(cut, "CUT.WKS");
  Keys(" ");
  Retrieve("cut");
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_EQ(Settings.WorksheetName, "CUT.WKS");
  EXPECT_NE(LastLines()[24].find("[CUT.WKS"), std::string::npos);
}

TEST_F(MainMenuRun, AWorkbookOfALaterReleaseIsRefusedAndTheLoadedWorksheetStays) {
  Write(SheetWithNamedGraphs(3), "SALES.WKS");
  WksBuilder workbook;
  workbook.WorkbookBof(0x1000).Label("A1", "'NAME20").Number("B1", 1).Eof();
  Write(workbook, "BOOK.WK3");
  WksBuilder quattro;
  quattro.Bof(0x1007).Number("A1", 1).Eof();
  Write(quattro, "BOOK.WB3");
  Keys(" ");
  Retrieve("sales");
  Retrieve("book.wk3");
  Keys("\x1b");
  Retrieve("book.wb3");
  Keys("\x1b");
  EXPECT_EQ(RunToExit(), 0);
  // The error line holds the refusal whole, its Esc hint included.
  EXPECT_TRUE(EverShown("*** Can't read a 1-2-3 release 3 workbook ***, Press [ESC] to Continue"));
  EXPECT_TRUE(
      EverShown("*** Can't read a Quattro Pro for Windows notebook ***, Press [ESC] to Continue"));
  EXPECT_EQ(NamedGraphCount, 3) << "the loaded worksheet stays";
  EXPECT_NE(LastLines()[10].find("G1"), std::string::npos);
}

TEST_F(MainMenuRun, DirRemovesBlanksUpperCasesAndEndsWithABackslash) {
  Keys(" ");
  Keys("d  c:\\da ta  \r");
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_EQ(Settings.DataDirectory, "C:\\DATA\\");
  EXPECT_TRUE(EverShown("Directory is >> "));
}

TEST_F(MainMenuRun, DirEscKeepsTheDirectory) {
  Keys(" ");
  Keys("dxyz\x1b\x1b");
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_EQ(Settings.DataDirectory.back(), '\\');
  EXPECT_EQ(Settings.DataDirectory.find("XYZ"), std::string::npos);
}

TEST_F(MainMenuRun, ViewShowsEachMarkedGraphUntilAKeyAndReturnsToTheMenu) {
  Write(SheetWithNamedGraphs(2), "SALES.WKS");
  Keys(" ");
  Retrieve("sales");
  Keys("v");
  Key(scan::Down);
  Keys("\r");
  Key(scan::Down);
  Keys("\r");
  Key(scan::F10);
  Keys("  ");  // one key for each graph
  EXPECT_EQ(RunToExit(), 0);
  int graphics = 0;
  bool wasGraphics = false;
  for (const pc::Display& display : host_.Screens()) {
    bool isGraphics = display.Mode != pc::VideoMode::Text80x25;
    if (isGraphics && !wasGraphics) ++graphics;
    wasGraphics = isGraphics;
  }
  EXPECT_EQ(graphics, 2);
  EXPECT_TRUE(EverShown("Retrieve worksheet file with graph data"));
}

TEST_F(MainMenuRun, ViewWithoutAGraphicsAdapterSaysSoAndPicStillWorks) {
  Write(SheetWithNamedGraphs(1), "SALES.WKS");
  Keys(" ");
  Retrieve("sales");
  Keys("v\r");
  Key(scan::F10);
  Keys("\x1b");
  Keys("p");
  Key(scan::F10);  // the mark stays from View
  // A monochrome machine without a Hercules card has no graphics at all.
  EXPECT_EQ(RunToExit({}, pc::MachineKind::Mono), 0);
  EXPECT_TRUE(EverShown("*** Invalid Monitor, Graphics disabled ***"));
  EXPECT_TRUE(std::filesystem::exists(HostPath("MAIN.PIC")));
}

}  // namespace

TEST_F(MainMenuRun, WhatALoadPassedOverIsSaidOnTheErrorLine) {
  WksBuilder sheet;
  sheet.Bof(0x0499).Number("A1", 1).Eof();
  Write(sheet, "ODD.WKS");
  Keys(" ");
  Retrieve("odd");
  Keys("\x1b");
  EXPECT_EQ(RunToExit(), 0);
  EXPECT_TRUE(EverShown("*** unknown version word 0499h in the first record"));
  EXPECT_NE(LastLines()[24].find("[ODD.WKS"), std::string::npos) << "the worksheet is loaded";
}
