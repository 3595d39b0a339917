// Sheet names a workbook accepts, and the formulas that refer to cells of a named sheet.
#include "workbook/sheet_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "util/cp437.h"
#include "util/text_helpers.h"

namespace {

constexpr std::size_t MaxSheetNameChars = 31;
constexpr const char* ForbiddenChars = "[]:*?/\\'";
constexpr const char* EmptyName = "Sheet";
// Excel keeps this name for a sheet of its own.
constexpr const char* ReservedName = "history";

// The first n characters of UTF-8 text.
std::string FirstChars(const std::string& text, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsUtf8Continuation(text[i]) && chars++ == n) return text.substr(0, i);
  }
  return text;
}

std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// Control characters, bytes that are not UTF-8 and the characters no sheet name may hold
// each become "_".
std::string Cleaned(const std::string& wanted) {
  std::string name;
  for (std::size_t i = 0; i < wanted.size();) {
    std::size_t length = Utf8SequenceLength(wanted, i);
    bool bad = length == 0 || static_cast<unsigned char>(wanted[i]) < 0x20 ||
               (length == 1 && std::strchr(ForbiddenChars, wanted[i]) != nullptr);
    name += bad ? std::string("_") : wanted.substr(i, length);
    i += length == 0 ? 1 : length;
  }
  name = FirstChars(name, MaxSheetNameChars);
  if (name.empty()) name = EmptyName;
  if (Folded(name) == ReservedName) name += "_";
  return name;
}

}  // namespace

bool SheetNames::IsTaken(const std::string& name) const {
  return std::find(taken_.begin(), taken_.end(), Folded(name)) != taken_.end();
}

std::string SheetNames::Take(const std::string& wanted) {
  std::string base = Cleaned(wanted);
  std::string name = base;
  for (int n = 2; IsTaken(name); ++n) {
    std::string suffix = " (" + std::to_string(n) + ")";
    name = FirstChars(base, MaxSheetNameChars - suffix.size()) + suffix;
  }
  taken_.push_back(Folded(name));
  return name;
}

std::string CellFormula(const std::string& sheet, int row, int column) {
  return "=" + SheetReferencePrefix(sheet) + CellName(row, column, true, true);
}

std::string RangeFormula(const std::string& sheet, int firstRow, int firstColumn, int lastRow,
                         int lastColumn) {
  if (firstRow == lastRow && firstColumn == lastColumn) {
    return CellFormula(sheet, firstRow, firstColumn);
  }
  return "=" + SheetReferencePrefix(sheet) + CellName(firstRow, firstColumn, true, true) + ":" +
         CellName(lastRow, lastColumn, true, true);
}

namespace {

// Letters and underscores alone never read as a cell or a function, but for R and C, which
// read as a row or a column in the other notation of references.
bool NeedsNoQuotes(const std::string& sheet) {
  if (sheet.empty()) return false;
  if (sheet.size() == 1 && std::strchr("RrCc", sheet[0]) != nullptr) return false;
  return std::all_of(sheet.begin(), sheet.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
  });
}

}  // namespace

// Each sheet of a range across sheets quoted on its own (SALES:'COSTS 98'!): the form
// both gnumeric and LibreOffice read.
std::string SheetReferencePrefix(const std::string& sheets) {
  // An apostrophe inside the quotes is written twice (the names a workbook takes have none).
  auto quoted = [](const std::string& sheet) {
    if (NeedsNoQuotes(sheet)) return sheet;
    std::string text = "'";
    for (char c : sheet) text += c == '\'' ? std::string("''") : std::string(1, c);
    return text + "'";
  };
  std::size_t colon = sheets.find(':');
  if (colon == std::string::npos) return quoted(sheets) + "!";
  return quoted(sheets.substr(0, colon)) + ":" + quoted(sheets.substr(colon + 1)) + "!";
}
