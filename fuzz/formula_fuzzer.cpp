// libFuzzer entry: any bytes as the formula code of a FORMULA record, translated.
//
//   formula_fuzzer -max_len=2048 corpus_dir
// The first four bytes place the formula (column byte, row word) and set its flags (bit 0:
// a text result, bit 1: a release-2 file, bit 2: every cell holds a label, bit 3: every
// cell holds the same formula, for a database function's criteria, bits 4-5: the code of a
// later release's 19h record (1), of its 28h record (2), on the second of three sheets);
// the rest is the code. A translation that could break a workbook
// (support/formula_checks.h) aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/formula_checks.h"
#include "workbook/formula_translator.h"

namespace {

constexpr std::size_t PlaceBytes = 4;
constexpr int Release3Rows = 65536;
const std::vector<std::string> Sheets = {"A", "Q1 'SALES'", "C"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < PlaceBytes) return 0;
  FormulaInput in;
  in.Column = data[0];
  in.Row = (data[1] | data[2] << 8) % in.SheetRows;
  in.TextResult = data[3] & 1;
  in.Release2 = data[3] & 2;
  if (data[3] & 4) in.HoldsText = [](int, int) { return true; };
  int sheets = 1;
  int rows = in.SheetRows;
  switch ((data[3] >> 4) & 3) {
    case 1: in.Layout = FormulaLayout::Release3Extended; break;
    case 2: in.Layout = FormulaLayout::Release3Double; break;
    default: break;
  }
  if (in.Layout != FormulaLayout::Release2) {
    in.Sheet = 1;
    in.SheetNames = &Sheets;
    if (data[3] & 4) in.SheetHoldsText = [](int, int, int) { return true; };
    sheets = static_cast<int>(Sheets.size());
    rows = Release3Rows;
  }
  in.Code = data + PlaceBytes;
  in.Size = size - PlaceBytes;
  if (data[3] & 8) {
    in.CellAt = [&in](int, int) {
      FormulaSheetCell cell;
      cell.What = FormulaSheetCell::Kind::Formula;
      cell.Code = in.Code;
      cell.Size = in.Size;
      return cell;
    };
  } else if (data[3] & 4) {
    in.CellAt = [](int, int) {
      FormulaSheetCell cell;
      cell.What = FormulaSheetCell::Kind::Label;
      cell.Label = "X";
      return cell;
    };
  }
  FormulaTranslation t = TranslateFormula(in);
  std::string problem = FormulaTranslationProblem(t, rows, sheets);
  if (!problem.empty()) {
    std::fprintf(stderr, "formula_fuzzer: %s: %s\n", problem.c_str(), t.Text.c_str());
    std::abort();
  }
  return 0;
}
