// What a translated formula must be to go into a workbook, checked from its text alone.
#include "support/formula_checks.h"

#include <algorithm>

#include "util/cp437.h"

namespace {

std::string TextProblem(const std::string& text) {
  if (text.empty()) return "an empty formula";
  std::size_t characters = 0;
  int depth = 0, deepest = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    std::size_t n = Utf8SequenceLength(text, i);
    if (n == 0) return "not UTF-8";
    if (ch < 0x20 || ch == 0x7F) return "a control character";
    if (ch == '"') quoted = !quoted;
    if (!quoted && ch == '(') deepest = std::max(deepest, ++depth);
    if (!quoted && ch == ')' && --depth < 0) return "a ) without its (";
    ++characters;
    i += n;
  }
  if (quoted) return "a text constant without its closing quote";
  if (depth != 0) return "a ( without its )";
  if (characters + 1 > MaxFormulaText) return "past 8,192 characters";
  if (deepest > MaxFormulaNesting) return "past 64 levels";
  return "";
}

}  // namespace

std::string FormulaTranslationProblem(const FormulaTranslation& t, int sheetRows, int sheets) {
  if (!t.Translated) return t.Reason.empty() ? "refused without a reason" : "";
  if (!t.Reason.empty()) return "translated with a reason";
  for (const FormulaReference& r : t.References) {
    if (r.FirstColumn < 0 || r.FirstColumn > r.LastColumn || r.LastColumn > 255 || r.FirstRow < 0 ||
        r.FirstRow > r.LastRow || r.LastRow >= sheetRows) {
      return "a reference off the sheet";
    }
    if (r.FirstSheet < 0 || r.FirstSheet > r.LastSheet || r.LastSheet >= sheets) {
      return "a reference to a sheet the file does not hold";
    }
  }
  return TextProblem(t.Text);
}
