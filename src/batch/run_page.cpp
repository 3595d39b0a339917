// The HTML page of a wks2pic run: its counts, and every worksheet with its graphs' pictures.
#include "batch/run_page.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pictures/markup_text.h"
#include "pictures/pic_files.h"
#include "util/scratch_file.h"

namespace batch {

namespace {

// The pictures in a grid of cells at least this wide, as many to a row as fit; one to a
// row on a narrow screen. Printed, a cell is never split across pages.
const char* const PageStyle =
    "body { font-family: sans-serif; margin: 1em; color: #222; background: #fff; }\n"
    "h2 { font-size: 1.1em; margin: 1.5em 0 0.3em; overflow-wrap: anywhere; }\n"
    ".graphs { display: grid; gap: 1em;\n"
    "  grid-template-columns: repeat(auto-fill, minmax(min(100%, 26em), 1fr)); }\n"
    "figure { margin: 0; padding: 0.5em; border: 1px solid #ccc; break-inside: avoid; }\n"
    "figure img { display: block; width: 100%; height: auto; }\n"
    "figcaption { margin-top: 0.4em; overflow-wrap: anywhere; }\n"
    ".reason { color: #a00; }\n"
    ".note { color: #555; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { text-align: left; padding: 0.1em 1em 0.1em 0; overflow-wrap: anywhere; }\n"
    "@media print { figure { page-break-inside: avoid; } }\n";

bool IsKeptInLink(unsigned char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/';
}

// A relative path as a link: every other byte percent-encoded (so no ":" makes it a scheme,
// no "#" or "?" cuts it), and never starting with "/" (a path of its own host).
std::string Link(const std::string& path) {
  std::string out = !path.empty() && path.front() == '/' ? "." : "";
  for (unsigned char ch : path) {
    if (IsKeptInLink(ch)) {
      out += static_cast<char>(ch);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", ch);
      out += escape;
    }
  }
  return out;
}

// The anchor of the i-th worksheet's section.
std::string SectionId(std::size_t i) { return "sheet-" + std::to_string(i + 1); }

// The time in UTC, for the datetime attribute and as shown.
std::string TimeText(std::time_t when, const char* format) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[64];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

std::string Anchor(const std::string& path, const std::string& text) {
  return "<a href=\"" + Link(path) + "\">" + MarkupEscaped(text) + "</a>";
}

// "<strong>MAIN</strong> Bar": the graph's name and its type as drawn.
std::string NameAndType(const PageGraph& graph) {
  return "<strong>" + MarkupEscaped(graph.Name) + "</strong> " + MarkupEscaped(graph.Type);
}

std::string ReasonText(const std::string& reason) {
  return "<span class=\"reason\">" + MarkupEscaped(reason) + "</span>";
}

std::string Caption(const PageGraph& graph) {
  std::string caption = NameAndType(graph);
  std::string ranges;
  for (const std::string& range : graph.Ranges) {
    ranges += (ranges.empty() ? "" : ", ") + MarkupEscaped(range);
  }
  if (!ranges.empty()) caption += "; ranges " + ranges;
  std::string links;
  for (const PageLink& file : graph.Files) links += " " + Anchor(file.Path, file.Kind);
  if (!links.empty()) caption += "<br>" + links.substr(1);
  if (!graph.Reason.empty()) caption += "<br>" + ReasonText(graph.Reason);
  return caption;
}

std::string Figure(const PageGraph& graph) {
  std::string alt = MarkupEscaped(graph.Name + " (" + graph.Type + ")");
  return "<figure>\n<img src=\"" + Link(graph.Picture) + "\" alt=\"" + alt + "\">\n<figcaption>" +
         Caption(graph) + "</figcaption>\n</figure>\n";
}

// A graph without a picture: refused, skipped, or failed before its SVG was written.
std::string Unpictured(const PageGraph& graph) {
  std::string item = "<li>" + NameAndType(graph);
  for (const PageLink& file : graph.Files) item += " " + Anchor(file.Path, file.Kind);
  if (!graph.Reason.empty()) item += ": " + ReasonText(graph.Reason);
  return item + "</li>\n";
}

// Where the worksheet's files are: its folder and its workbook, those that were written.
std::string FilesLine(const PageWorksheet& sheet) {
  std::string line;
  if (!sheet.Folder.empty()) {
    line = "Files in " + Anchor(sheet.Folder == "." ? "./" : sheet.Folder + "/", sheet.Folder);
  }
  if (!sheet.Workbook.empty()) {
    line += (line.empty() ? "Workbook " : "; workbook ") + Anchor(sheet.Workbook, sheet.Workbook);
  }
  return line.empty() ? "" : "<p>" + line + "</p>\n";
}

std::string Section(const PageWorksheet& sheet, std::size_t index) {
  std::string html = "<section id=\"" + SectionId(index) + "\">\n<h2>" + MarkupEscaped(sheet.Path) +
                     "</h2>\n" + FilesLine(sheet);
  for (const std::string& note : sheet.Notes) {
    html += "<p class=\"note\">" + MarkupEscaped(note) + "</p>\n";
  }
  std::string figures;
  std::string others;
  for (const PageGraph& graph : sheet.Graphs) {
    if (graph.Picture.empty()) {
      others += Unpictured(graph);
    } else {
      figures += Figure(graph);
    }
  }
  if (!figures.empty()) html += "<div class=\"graphs\">\n" + figures + "</div>\n";
  if (!others.empty()) html += "<ul>\n" + others + "</ul>\n";
  return html + "</section>\n";
}

std::string Contents(const RunRecord& run) {
  if (run.Sheets.empty()) return "";
  std::string html =
      "<table class=\"contents\">\n<tr><th>Worksheet</th><th>Graphs written</th></tr>\n";
  for (std::size_t i = 0; i < run.Sheets.size(); ++i) {
    html += "<tr><td><a href=\"#" + SectionId(i) + "\">" + MarkupEscaped(run.Sheets[i].Path) +
            "</a></td><td>" + std::to_string(run.Sheets[i].GraphsWritten) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

std::string WithoutFiles(const RunRecord& run) {
  if (run.WithoutFiles.empty()) return "";
  std::string html =
      "<section id=\"without-files\">\n<h2>Worksheets that gave no file</h2>\n"
      "<table>\n<tr><th>Worksheet</th><th>Why</th></tr>\n";
  for (const PageWithoutFiles& sheet : run.WithoutFiles) {
    html += "<tr><td>" + MarkupEscaped(sheet.Path) + "</td><td class=\"reason\">" +
            MarkupEscaped(sheet.Why) + "</td></tr>\n";
  }
  return html + "</table>\n</section>\n";
}

}  // namespace

std::string RunPageHtml(const RunRecord& run) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>wks2pic: " +
      MarkupEscaped(SummaryLine(run.Counts)) + "</title>\n<style>\n" + PageStyle +
      "</style>\n</head>\n<body>\n<h1>wks2pic run</h1>\n<p>" +
      MarkupEscaped(SummaryLine(run.Counts)) + "; ran <time datetime=\"" +
      TimeText(run.When, "%Y-%m-%dT%H:%M:%SZ") + "\">" +
      TimeText(run.When, "%Y-%m-%d %H:%M:%S UTC") + "</time></p>\n";
  html += Contents(run);
  for (std::size_t i = 0; i < run.Sheets.size(); ++i) html += Section(run.Sheets[i], i);
  return html + WithoutFiles(run) + "</body>\n</html>\n";
}

bool WriteRunPage(const RunRecord& run, const std::string& path, std::string& error) {
  ScratchFile temporary(path);
  if (temporary.Name().empty()) {
    error = "cannot write the page " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string why;
  if (!WriteTextFile(temporary.Name(), RunPageHtml(run), why)) {
    error = "cannot write the page " + path + ": " + why;
    return false;
  }
  if (!temporary.PutInPlace()) {
    error = "cannot write the page " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace batch
