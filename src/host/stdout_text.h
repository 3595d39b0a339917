// The program's DOS standard output made fit for the Linux terminal.
#pragma once

#include <string>

namespace host {

// Code page 437 bytes as UTF-8: DOS line ends (CR LF, or a lone CR or LF) become "\n", a tab
// stays, and every other control byte shows as its PC glyph, so nothing written to the
// terminal can act as a control sequence.
std::string DosStdoutToUtf8(const std::string& text);

}  // namespace host
