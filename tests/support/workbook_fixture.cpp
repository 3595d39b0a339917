// Workbooks of small worksheets for the tests: loaded by the program's reader, then written.
#include "support/workbook_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_paths.h"
#include "support/worksheet_fixture.h"
#include "support/worksheet_replay.h"
#include "worksheet/record_reader.h"
#include "worksheet/worksheet_records.h"

namespace {

constexpr const char* Python = "/usr/bin/python3";

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

WorkbookReport WriteWorkbookForTest(const WksBuilder& sheet, const std::string& path,
                                    const std::string& sheetName) {
  // As wks2xlsx writes it: from the records of the program's own walk.
  RecordsCollector collector;
  ListenToLoads(&collector);
  LoadWorksheetForTest(sheet);
  ListenToLoads(nullptr);
  return WriteWorkbook(collector.Records, sheetName, LoadedGraphTable(), path);
}

bool HasWorkbookReader() {
  std::string command = std::string(Python) + " -c 'import openpyxl' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

namespace {

// The lines a reader script prints for the workbook at path.
std::vector<std::string> RunReader(const std::string& script, const std::string& path,
                                   const std::string& options, std::string& error) {
  std::string command = std::string(Python) + " " + ShellQuoted(SourcePath(script)) + " " +
                        ShellQuoted(path) + " " + options + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    error = "cannot run " + command;
    return {};
  }
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = ::pclose(pipe);
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (status != 0) {
    error = "the reader failed:\n" + output;
    return {};
  }
  return lines;
}

}  // namespace

std::vector<std::string> ReadWorkbookFacts(const std::string& path, std::string& error) {
  return RunReader("tests/workbook/read_workbook.py", path, "", error);
}

std::vector<std::string> ReadSheetValues(const std::string& path, bool withFormulas,
                                         std::string& error) {
  return RunReader("tests/workbook/recalc_values.py", path, withFormulas ? "--formulas" : "",
                   error);
}

std::vector<std::string> ReadEverySheet(const std::string& path, bool withFormulas,
                                        std::string& error) {
  return RunReader("tests/workbook/read_sheets.py", path, withFormulas ? "--formulas" : "", error);
}

std::vector<std::string> PeerCells(const std::string& path, const std::string& folder,
                                   std::string& error) {
  return RunReader("tests/workbook/peer_cells.py", path, ShellQuoted(folder), error);
}

std::string ConvertWithLibreOfficeRecalculating(const std::string& path,
                                                const std::string& folder) {
  std::string profile = folder + "/profile";
  std::filesystem::create_directories(profile + "/user");
  std::ofstream(profile + "/user/registrymodifications.xcu")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
         "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
         "</oor:items>\n";
  std::string converted = folder + "/converted";
  std::string command = "soffice -env:UserInstallation=file://" + profile +
                        " --headless --convert-to xlsx --outdir " + ShellQuoted(converted) + " " +
                        ShellQuoted(path) + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  std::string name = path.substr(path.rfind('/') + 1);
  std::string out = converted + "/" + name;
  return std::filesystem::exists(out) ? out : "";
}

namespace {

bool CommandExists(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

bool HasGnumeric() { return CommandExists("ssconvert"); }

bool HasLibreOffice() { return CommandExists("soffice"); }

std::vector<std::string> ShownByGnumeric(const std::string& path) {
  std::string out = path.substr(0, path.rfind('.')) + "-shown.txt";
  std::string command =
      "ssconvert --export-type=Gnumeric_stf:stf_assistant "
      "-O 'format=preserve separator=;' " +
      ShellQuoted(path) + " " + ShellQuoted(out) + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

std::string ConvertWithSsconvert(const std::string& path, const std::string& suffix,
                                 const std::string& options) {
  std::string out = path.substr(0, path.rfind('.')) + suffix;
  std::string command =
      "ssconvert " + options + ShellQuoted(path) + " " + ShellQuoted(out) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? out : "";
}

}  // namespace

std::string RecalculateWithGnumeric(const std::string& path) {
  return ConvertWithSsconvert(path, "-recalc.xlsx", "--recalc ");
}

std::string ConvertWithGnumeric(const std::string& path) {
  return ConvertWithSsconvert(path, "-gnumeric.xlsx", "");
}

std::vector<std::string> ReadSheetValuesWithLibreOffice(const std::string& path,
                                                        std::string& error) {
  return RunReader("tests/workbook/libreoffice_values.py", path, "", error);
}
