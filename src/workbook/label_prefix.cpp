// A label's prefix: the character before its text that says how the text is aligned.
#include "workbook/label_prefix.h"

bool IsLabelPrefix(char ch) { return ch == '\'' || ch == '"' || ch == '^' || ch == '\\'; }

std::string LabelText(const std::string& label) {
  return !label.empty() && IsLabelPrefix(label[0]) ? label.substr(1) : label;
}
