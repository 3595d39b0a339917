// Message boxes: the error box that waits for Esc, and the wait after a preview.
#pragma once

#include <string>

void ErrorBox(const std::string& message);
void WaitForKey();
