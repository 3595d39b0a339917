// wks2pic --cells and a workbook's first sheet as lines of one kind, to be compared.
#include "support/cell_listing.h"

#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

#include "support/workbook_fixture.h"

namespace {

// Numbers as one text whichever reader printed them ("-1" and "-1.0").
std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

std::map<std::string, std::string> ListingAsWorkbookValues(const std::string& listing) {
  std::map<std::string, std::string> cells;
  std::istringstream lines(listing);
  std::string line;
  std::getline(lines, line);  // cell,kind,value
  while (std::getline(lines, line)) {
    std::size_t first = line.find(','), second = line.find(',', first + 1);
    std::string name = line.substr(0, first);
    std::string kind = line.substr(first + 1, second - first - 1);
    std::string value = line.substr(second + 1);
    if (!value.empty() && value.front() == '"') {  // a quoted field, perhaps of two lines
      std::string rest;
      while (value.size() < 2 || value.back() != '"') {
        if (!std::getline(lines, rest)) break;
        value += "\\n" + rest;
      }
      std::string inside = value.substr(1, value.size() - 2);
      value.clear();
      for (std::size_t i = 0; i < inside.size(); ++i) {
        value += inside[i];
        if (inside[i] == '"') ++i;  // a doubled quote stands for one
      }
    }
    if (kind == "blank") continue;
    // The workbook's error formula (=NA(), =#VALUE!) keeps its error as the cached text.
    if (value == "NA") {
      cells[name] = "s #N/A";
    } else if (value == "ERR") {
      cells[name] = "s #VALUE!";
    } else if (kind == "label") {
      // The workbook shows a known prefix as the cell's alignment, and keeps any other.
      bool prefixed = !value.empty() && std::string("'\"^\\").find(value[0]) != std::string::npos;
      cells[name] = "s " + (prefixed ? value.substr(1) : value);
    } else if (kind == "formula" && !std::isdigit(static_cast<unsigned char>(value.back()))) {
      cells[name] = "s " + value;
    } else {
      cells[name] = "n " + Shortest(std::stod(value));
    }
  }
  return cells;
}

std::map<std::string, std::string> WorkbookValues(const std::string& path, std::string& error) {
  std::map<std::string, std::string> cells;
  for (const std::string& line : ReadSheetValues(path, false, error)) {
    std::istringstream fields(line);
    std::string name, kind, value;
    fields >> name >> kind;
    std::getline(fields >> std::ws, value);
    cells[name] = kind + " " + (kind == "n" ? Shortest(std::stod(value)) : value);
  }
  return cells;
}
