// wks2pic --html: the page of a run of one worksheet or many, with the files it links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "batch/wks2pic.h"
#include "batch/wks2xlsx.h"
#include "support/page_check.h"
#include "support/test_paths.h"
#include "support/wks2pic_run.h"
#include "support/wks_builder.h"

namespace {

namespace fs = std::filesystem;

// A bar (the current graph), a line graph whose name HTML must not read as markup, a graph
// refused for its ranges, and one with none.
WksBuilder Sheet() {
  GraphSpec xOnly;
  xOnly.X = "A1..A3";
  WksBuilder sheet;
  sheet.Bof()
      .Label("A1", "'Jan")
      .Label("A2", "'Feb")
      .Label("A3", "'Mar")
      .Number("B1", 10)
      .Number("B2", 12.5)
      .Number("B3", 9)
      .Graph(ThreeMonthsGraph(1))
      .NamedGraph("<i>&\"T", ThreeMonthsGraph(4))
      .NamedGraph("XONLY", xOnly)
      .NamedGraph("EMPTY", GraphSpec())
      .Eof();
  return sheet;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ExpectValidPage(const fs::path& page) {
  int checked = CheckRunPage(page.string());
  if (checked == 77) return;  // python3-html5lib is missing
  EXPECT_EQ(checked, 0) << page;
}

// The current folder for one test, put back afterwards.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(before_); }

 private:
  fs::path before_;
};

}  // namespace

TEST(Wks2PicHtml, OneWorksheetGivesAPageOfItsGraphs) {
  fs::path dir = ScratchDirectory("batch/html_one");
  std::string sheet = (dir / "SALES.WKS").string();
  ASSERT_TRUE(Sheet().WriteTo(sheet));
  std::string out = (dir / "out").string();

  RunResult run = RunCommand({sheet, "--out", out, "--html"});

  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed) << run.Err;  // XONLY is refused
  // The pictures of the page are written without --svg, and said to be.
  EXPECT_NE(run.Out.find(out + "/MAIN.svg\n"), std::string::npos) << run.Out;
  std::string html = ReadText(dir / "out" / "index.html");
  EXPECT_NE(html.find("1 worksheet, 3 graphs: 2 written, 1 refused, 0 failed"), std::string::npos);
  EXPECT_NE(html.find("<h2>" + sheet + "</h2>"), std::string::npos);
  EXPECT_NE(html.find("Files in <a href=\"./\">.</a>"), std::string::npos) << html;
  EXPECT_NE(html.find("<img src=\"MAIN.svg\" alt=\"MAIN (Bar)\">"), std::string::npos);
  EXPECT_NE(html.find("<strong>MAIN</strong> Bar; ranges X, A<br><a href=\"MAIN.PIC\">PIC</a>"),
            std::string::npos);
  EXPECT_NE(html.find("<strong>&lt;i&gt;&amp;&quot;T</strong> Line; ranges X, A"),
            std::string::npos);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  EXPECT_NE(html.find("<li><strong>XONLY</strong> XY: <span class=\"reason\">Define x-y ranges"),
            std::string::npos);
  EXPECT_NE(html.find("<li><strong>EMPTY</strong> XY: <span class=\"reason\">defines no range"),
            std::string::npos);
  ExpectValidPage(dir / "out" / "index.html");
}

TEST(Wks2PicHtml, ManyWorksheetsOnePageInTheOrderOfTheRun) {
  fs::path dir = ScratchDirectory("batch/html_many");
  fs::create_directories(dir / "sheets");
  ASSERT_TRUE(Sheet().WriteTo((dir / "sheets" / "SALES.WKS").string()));
  WksBuilder works;
  works.Raw(0x00FF, {0x04, 0x04}).Number("A1", 1).Eof();
  ASSERT_TRUE(works.WriteTo((dir / "sheets" / "BAD.WKS").string()));
  std::string out = (dir / "pictures").string();

  RunResult run = RunCommand({(dir / "sheets").string(), "--out", out, "--html", "-j", "2"});

  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  std::string html = ReadText(dir / "pictures" / "index.html");
  // The page's counts are the run's summary line.
  std::string summary =
      "2 worksheets (1 could not be read), 3 graphs: 2 written, 1 refused, 0 failed";
  EXPECT_NE(run.Err.find(summary + "\n"), std::string::npos) << run.Err;
  EXPECT_NE(html.find("<p>" + summary + "; ran "), std::string::npos);
  // The worksheet that could not be read has no section, only its line in the closing table.
  std::size_t bad = html.find(
      "BAD.WKS</td><td class=\"reason\">could not be read: Not a 1-2-3 worksheet (a Works "
      "spreadsheet)</td>");
  std::size_t sales = html.find("SALES.WKS</h2>\n<p>Files in <a href=\"SALES/\">SALES</a>");
  EXPECT_NE(bad, std::string::npos) << html;
  EXPECT_NE(sales, std::string::npos) << html;
  EXPECT_LT(sales, bad);
  EXPECT_EQ(html.find("BAD.WKS</h2>"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "pictures" / "BAD")) << "no folder for what gave no file";
  EXPECT_NE(html.find("<img src=\"SALES/MAIN.svg\""), std::string::npos);
  ExpectValidPage(dir / "pictures" / "index.html");
}

TEST(Wks2PicHtml, AWorkbookOfTheSameOutputFolderIsLinked) {
  fs::path dir = ScratchDirectory("batch/html_workbook");
  fs::create_directories(dir / "east");
  ASSERT_TRUE(Sheet().WriteTo((dir / "SALES.WKS").string()));
  ASSERT_TRUE(Sheet().WriteTo((dir / "east" / "SALES.WKS").string()));
  const std::string out = (dir / "out").string();
  const std::vector<std::string> sheets = {(dir / "SALES.WKS").string(),
                                           (dir / "east" / "SALES.WKS").string()};
  std::vector<std::string> args = sheets;
  args.insert(args.end(), {"--out", out});
  ASSERT_NE(RunCommandOf(batch::RunWks2Xlsx, args).Out, "");
  args.push_back("--html");
  RunCommand(args);

  std::string html = ReadText(dir / "out" / "index.html");
  // The second worksheet of the name has SALES-2 for its folder and its workbook alike.
  EXPECT_NE(html.find("href=\"SALES.xlsx\""), std::string::npos) << html;
  EXPECT_NE(html.find("href=\"SALES-2.xlsx\""), std::string::npos) << html;
  ExpectValidPage(dir / "out" / "index.html");
}

TEST(Wks2PicHtml, WithoutOutThePageGoesIntoTheCurrentFolder) {
  fs::path dir = ScratchDirectory("batch/html_here");
  fs::create_directories(dir / "sheets");
  ASSERT_TRUE(Sheet().WriteTo((dir / "sheets" / "SALES.WKS").string()));
  InFolder here(dir);

  RunResult run = RunCommand({"sheets/SALES.WKS", "--graph", "MAIN", "--html"});

  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  std::string html = ReadText(dir / "index.html");
  EXPECT_NE(html.find("Files in <a href=\"sheets/\">sheets</a>"), std::string::npos) << html;
  EXPECT_NE(html.find("<img src=\"sheets/MAIN.svg\""), std::string::npos);
  ExpectValidPage(dir / "index.html");
}

TEST(Wks2PicHtml, APageThatCannotBeWrittenFailsTheRun) {
  fs::path dir = ScratchDirectory("batch/html_blocked");
  ASSERT_TRUE(Sheet().WriteTo((dir / "SALES.WKS").string()));
  fs::create_directories(dir / "out" / "index.html" / "in_the_way");

  RunResult run = RunCommand(
      {(dir / "SALES.WKS").string(), "--graph", "MAIN", "--out", (dir / "out").string(), "--html"});

  EXPECT_EQ(run.ExitCode, batch::ExitGraphFailed);
  EXPECT_NE(run.Err.find("wks2pic: cannot write the page " + (dir / "out" / "index.html").string()),
            std::string::npos)
      << run.Err;
  EXPECT_TRUE(fs::is_directory(dir / "out" / "index.html" / "in_the_way"));
}

// A worksheet that gives no file leaves no folder it made; with --html the page still goes
// into its --out folder and names it in the closing table.
TEST(Wks2PicHtml, AWorksheetThatGivesNoFileHasItsPageAndNoEmptyFolder) {
  fs::path dir = ScratchDirectory("batch/html_nothing");
  WksBuilder works;
  works.Raw(0x00FF, {0x04, 0x04}).Number("A1", 1).Eof();
  ASSERT_TRUE(works.WriteTo((dir / "BAD.WKS").string()));

  RunResult run = RunCommand({(dir / "BAD.WKS").string(), "--out", (dir / "plain").string()});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed);
  EXPECT_FALSE(fs::exists(dir / "plain"));

  run = RunCommand({(dir / "BAD.WKS").string(), "--out", (dir / "paged").string(), "--html"});
  EXPECT_EQ(run.ExitCode, batch::ExitWorksheetFailed) << run.Err;
  std::string html = ReadText(dir / "paged" / "index.html");
  EXPECT_NE(html.find("BAD.WKS</td><td class=\"reason\">could not be read: Not a 1-2-3 "
                      "worksheet (a Works spreadsheet)</td>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("<table class=\"contents\">"), std::string::npos) << "nothing to list";
  ExpectValidPage(dir / "paged" / "index.html");
}

TEST(Wks2PicHtml, ListAndCellsTakeNoPage) {
  fs::path dir = ScratchDirectory("batch/html_list");
  ASSERT_TRUE(Sheet().WriteTo((dir / "SALES.WKS").string()));
  for (const char* option : {"--list", "--cells"}) {
    SCOPED_TRACE(option);
    RunResult run = RunCommand({(dir / "SALES.WKS").string(), option, "--html"});
    EXPECT_EQ(run.ExitCode, batch::ExitUsage);
  }
}

// A graph name in lower case gives an upper-case file (DOS names are upper case): the paths
// printed, and the page's links, name the files on the disk.
TEST(Wks2PicHtml, PrintedPathsNameTheFilesAsTheDiskHoldsThem) {
  fs::path dir = ScratchDirectory("batch/html_case");
  WksBuilder sheet;
  sheet.Bof().Label("A1", "'Jan").Number("B1", 3).NamedGraph("trend", ThreeMonthsGraph(4)).Eof();
  ASSERT_TRUE(sheet.WriteTo((dir / "SALES.WKS").string()));
  std::string out = (dir / "out").string();

  RunResult run = RunCommand(
      {(dir / "SALES.WKS").string(), "--graph", "trend", "--out", out, "--dxf", "--html"});

  EXPECT_EQ(run.ExitCode, batch::ExitAllWritten) << run.Err;
  EXPECT_EQ(run.Out, out + "/TREND.PIC\n" + out + "/TREND.svg\n" + out + "/TREND.dxf\n");
  for (const char* name : {"TREND.PIC", "TREND.svg", "TREND.dxf"}) {
    EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
  }
  std::string html = ReadText(dir / "out" / "index.html");
  EXPECT_NE(html.find("<a href=\"TREND.PIC\">PIC</a> <a href=\"TREND.dxf\">DXF</a>"),
            std::string::npos)
      << html;
  ExpectValidPage(dir / "out" / "index.html");
}
