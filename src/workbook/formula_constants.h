// Constants as today's formula text writes them.
#pragma once

#include <string>

// The shortest text that reads back as the same double: plain digits for everyday sizes,
// an exponent for the very large and the very small.
std::string NumberText(double value);

// A text constant: UTF-8 text in quotes, its quotes doubled.
std::string Quoted(const std::string& text);
