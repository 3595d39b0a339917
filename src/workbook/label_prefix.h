// A label's prefix: the character before its text that says how the text is aligned.
#pragma once

#include <string>

// Whether ch is one of the prefixes: ' left, " right, ^ centre, \ repeated.
bool IsLabelPrefix(char ch);

// The label's text without its prefix (a text without one is whole).
std::string LabelText(const std::string& label);
