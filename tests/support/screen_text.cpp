// Screens as text lines and their comparison with golden files.
#include "support/screen_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_paths.h"
#include "util/cp437.h"

std::vector<std::string> ScreenLines(const pc::Display& display) {
  std::vector<std::string> lines;
  for (int row = 0; row < pc::TextRows; ++row) {
    std::string text;
    for (int column = 0; column < pc::TextColumns; ++column) {
      text += static_cast<char>(display.CharAt(row, column));
    }
    lines.push_back(Cp437ToUtf8(text));
  }
  return lines;
}

std::vector<std::string> AttributeLines(const pc::Display& display) {
  std::vector<std::string> lines;
  for (int row = 0; row < pc::TextRows; ++row) {
    std::string hex;
    for (int column = 0; column < pc::TextColumns; ++column) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X", display.AttrAt(row, column));
      hex += digits;
    }
    lines.push_back(hex);
  }
  return lines;
}

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
}

}  // namespace

void ExpectMatchesGolden(const std::vector<std::string>& lines, const std::string& relativePath) {
  const std::string path = SourcePath(relativePath);
  const char* update = std::getenv("PLOTGEN_UPDATE_GOLDEN");
  const bool rewrite = update != nullptr && std::string(update) == "1";
  if (rewrite) {
    WriteLines(path, lines);
    std::cout << "[ golden  ] wrote " << relativePath << "\n";
    return;
  }
  // A golden file is made on purpose and read by a person, never by a test that passes.
  if (!std::filesystem::exists(path)) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        test == nullptr ? "" : std::string(test->test_suite_name()) + "." + test->name();
    ADD_FAILURE() << "no golden file " << relativePath << "; make it with\n"
                  << "  PLOTGEN_UPDATE_GOLDEN=1 ctest --test-dir build -R '^" << name << "$'\n"
                  << "then read it before it is committed";
    return;
  }
  const std::vector<std::string> expected = ReadLines(path);
  std::ostringstream diff;
  int differences = 0;
  const std::size_t count = std::max(expected.size(), lines.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string want = i < expected.size() ? expected[i] : "<no line>";
    const std::string got = i < lines.size() ? lines[i] : "<no line>";
    if (want == got) continue;
    ++differences;
    diff << "line " << (i + 1) << ":\n  golden: |" << want << "|\n  actual: |" << got << "|\n";
  }
  if (differences > 0) {
    ADD_FAILURE() << relativePath << ": " << differences << " line(s) differ\n" << diff.str();
  }
}
