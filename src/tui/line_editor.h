// The one-line text editor for typed names.
#pragma once

#include <cstdint>
#include <string>

// Shows label and text at the cursor and lets the user edit text. Returns with LastKey Enter
// and the edited text, or LastKey Esc and text as it was on entry.
void PromptLine(const std::string& label, std::string& text);

// The editor proper: key holds the first key to act on, and on return Enter or Esc.
void EditLine(std::string& text, int column, int row, uint8_t& key);
