// A double as the shortest decimal text that reads back as the same double, in every reader.
#pragma once

#include <string>

// Appends value (finite) in the shortest form that round-trips: 0.1 stays "0.1", and 17
// digits are written only where the double needs them. A reader that reads numbers into
// 80-bit long doubles (gnumeric) holds a text's nearest long double, and for about one
// number in ten thousand that, or its own 21-digit text of it, rounds to the double beside
// the file's: a text within a few long-double steps of the middle between two doubles
// (about one in three hundred) gets 17 digits instead, or 21 where even 17 are that near.
void AppendNumberText(std::string& out, double value);
