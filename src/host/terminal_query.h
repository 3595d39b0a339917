// Asking the terminal what it supports, with a short wait for its answers.
#pragma once

#include <string>

#include "host/graphics_form.h"

namespace host {

// Writes query (TerminalQuery or SixelSizeQuery) to outFd and reads inFd (in raw mode) until
// the answers are complete or timeoutMs have passed. Keys that arrived meanwhile are
// appended to typed.
TerminalAnswers QueryTerminal(const char* query, int inFd, int outFd, int timeoutMs, std::string& typed);

}  // namespace host
