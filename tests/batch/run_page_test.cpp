// The HTML page of a run: counts, sections, escaped texts, links, and a page written whole.
#include "batch/run_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/page_check.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using batch::PageGraph;
using batch::PageLink;
using batch::PageWorksheet;
using batch::RunRecord;

// 2026-12-25 23:40:00 UTC.
constexpr std::time_t ChristmasNight = 1798242000;

PageGraph Written(const std::string& name, const std::string& folder) {
  PageGraph graph;
  graph.Name = name;
  graph.Type = "Bar";
  graph.Ranges = {"X", "A", "B"};
  graph.Picture = folder + "/" + name + ".svg";
  graph.Files = {{"PIC", folder + "/" + name + ".PIC"}, {"DXF", folder + "/" + name + ".dxf"}};
  return graph;
}

// A run of three worksheets: one with a written, a refused and a skipped graph, one with
// names that HTML and links must not take for markup, one that could not be read.
RunRecord SampleRun() {
  RunRecord run;
  run.When = ChristmasNight;
  run.Counts.Worksheets = 3;
  run.Counts.Unread = 1;
  run.Counts.Written = 2;
  run.Counts.Refused = 1;
  PageWorksheet sales;
  sales.Path = "examples/SALES.WKS";
  sales.Folder = "SALES";
  sales.Workbook = "SALES/SALES.xlsx";
  sales.Notes = {"Quattro Pro graph settings are not read"};
  sales.GraphsWritten = 1;
  sales.Graphs.push_back(Written("MAIN", "SALES"));
  PageGraph refused;
  refused.Name = "EMPTY";
  refused.Type = "XY";
  refused.Reason = "Define x-y ranges";
  sales.Graphs.push_back(refused);
  PageGraph skipped;
  skipped.Name = "NONE";
  skipped.Type = "Line";
  skipped.Reason = "defines no range";
  sales.Graphs.push_back(skipped);
  run.Sheets.push_back(sales);

  PageWorksheet odd;
  odd.Path = "odd/<b>&\"q\" 'x'.WKS";
  odd.Folder = "a b#c?d:e";
  odd.GraphsWritten = 1;
  odd.Graphs.push_back(Written("<i>&\"'", "a b#c?d:e"));
  run.Sheets.push_back(odd);

  run.WithoutFiles.push_back(
      {"BROKEN.WKS", "could not be read: cannot open the worksheet (*** Disk Error ***)"});
  return run;
}

// Every file the sample run's page names, so its links can be checked.
void MakeFilesOf(const RunRecord& run, const fs::path& folder) {
  for (const PageWorksheet& sheet : run.Sheets) {
    if (!sheet.Folder.empty()) fs::create_directories(folder / sheet.Folder);
    if (!sheet.Workbook.empty()) std::ofstream(folder / sheet.Workbook) << "x";
    for (const PageGraph& graph : sheet.Graphs) {
      if (!graph.Picture.empty()) std::ofstream(folder / graph.Picture) << "<svg/>";
      for (const PageLink& file : graph.Files) std::ofstream(folder / file.Path) << "x";
    }
  }
}

}  // namespace

TEST(RunPage, CountsTimeAndSectionsInTheOrderOfTheRun) {
  std::string html = batch::RunPageHtml(SampleRun());
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  EXPECT_NE(html.find("<p>3 worksheets (1 could not be read), 3 graphs: 2 written, 1 refused, "
                      "0 failed; ran "
                      "<time datetime=\"2026-12-25T23:40:00Z\">2026-12-25 23:40:00 UTC</time></p>"),
            std::string::npos)
      << html;
  // The contents first, each worksheet with a section linked to it, then the sections, then
  // the one table of worksheets that gave no file.
  std::size_t contents = html.find(
      "<tr><td><a href=\"#sheet-1\">examples/SALES.WKS</a></td><td>1</td></tr>\n"
      "<tr><td><a href=\"#sheet-2\">odd/");
  std::size_t sales = html.find("<section id=\"sheet-1\">\n<h2>examples/SALES.WKS</h2>");
  std::size_t odd = html.find("<section id=\"sheet-2\">\n<h2>odd/");
  std::size_t broken = html.find(
      "<tr><td>BROKEN.WKS</td><td class=\"reason\">could not be read: cannot open the "
      "worksheet (*** Disk Error ***)</td></tr>");
  ASSERT_NE(contents, std::string::npos) << html;
  EXPECT_LT(contents, sales);
  EXPECT_LT(sales, odd);
  EXPECT_LT(odd, broken);
  EXPECT_EQ(html.find("<h2>BROKEN.WKS</h2>"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"note\">Quattro Pro graph settings are not read</p>"),
            std::string::npos);
  EXPECT_NE(html.find("<img src=\"SALES/MAIN.svg\" alt=\"MAIN (Bar)\">"), std::string::npos);
  EXPECT_NE(html.find("<strong>MAIN</strong> Bar; ranges X, A, B<br>"
                      "<a href=\"SALES/MAIN.PIC\">PIC</a> <a href=\"SALES/MAIN.dxf\">DXF</a>"),
            std::string::npos);
  EXPECT_NE(html.find("workbook <a href=\"SALES/SALES.xlsx\">SALES/SALES.xlsx</a>"),
            std::string::npos);
  EXPECT_NE(html.find("<li><strong>EMPTY</strong> XY: <span class=\"reason\">Define x-y "
                      "ranges</span></li>"),
            std::string::npos);
  EXPECT_NE(html.find("<li><strong>NONE</strong> Line: <span class=\"reason\">defines no "
                      "range</span></li>"),
            std::string::npos);
}

TEST(RunPage, NamesAreTextAndLinksStayRelative) {
  std::string html = batch::RunPageHtml(SampleRun());
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("<h2>odd/&lt;b&gt;&amp;&quot;q&quot; &#39;x&#39;.WKS</h2>"),
            std::string::npos);
  EXPECT_NE(html.find("<strong>&lt;i&gt;&amp;&quot;&#39;</strong>"), std::string::npos);
  // No blank, "#", "?" or ":" of a name can end the path or make it a scheme.
  EXPECT_NE(html.find("href=\"a%20b%23c%3Fd%3Ae/%3Ci%3E%26%22%27.PIC\""), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http"), std::string::npos);
}

TEST(RunPage, ValidHtml5AndEveryLinkNamesAFile) {
  RunRecord run = SampleRun();
  fs::path folder = ScratchDirectory("run_page_valid");
  MakeFilesOf(run, folder);
  std::string page = (folder / "index.html").string();
  std::string error;
  ASSERT_TRUE(batch::WriteRunPage(run, page, error)) << error;
  int checked = CheckRunPage(page);
  if (checked == 77) GTEST_SKIP() << "python3-html5lib is not installed";
  EXPECT_EQ(checked, 0);
  // A link to a file that is not there is caught.
  fs::remove(folder / "SALES" / "MAIN.dxf");
  EXPECT_EQ(CheckRunPage(page), 1);
}

TEST(RunPage, WrittenWholeUnderATemporaryName) {
  fs::path folder = ScratchDirectory("run_page_write");
  std::string page = (folder / "index.html").string();
  std::string error;
  ASSERT_TRUE(batch::WriteRunPage(SampleRun(), page, error));
  std::ifstream in(page);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, batch::RunPageHtml(SampleRun()));
  // A page that cannot be written says so and leaves nothing behind.
  std::string missing = (folder / "missing" / "index.html").string();
  EXPECT_FALSE(batch::WriteRunPage(SampleRun(), missing, error));
  EXPECT_EQ(error.rfind("cannot write the page ", 0), 0u) << error;
  fs::create_directories(folder / "taken.html");
  std::ofstream(folder / "taken.html" / "inside") << "x";
  EXPECT_FALSE(batch::WriteRunPage(SampleRun(), (folder / "taken.html").string(), error));
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // index.html and the folder in the way
}
