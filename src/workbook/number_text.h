// A double as the shortest decimal text that reads back as the same double.
#pragma once

#include <string>

// Appends value (finite) in the shortest form that round-trips: 0.1 stays "0.1", and 17
// digits are written only where the double needs them.
void AppendNumberText(std::string& out, double value);
