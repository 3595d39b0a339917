// Numbers that test decimal rounding: random doubles and 6-byte reals over their whole range,
// and values a hair below, at and above the places where 11 significant digits round.
#pragma once

#include <cstddef>
#include <vector>

// randomCount random values (half of them as the nearest 6-byte real, half as raw doubles,
// of both signs), then for randomCount / 10 random 11-digit decimals the doubles nearest the
// midpoint to the next one and two steps of the last binary place either side, then exact
// halves of small binary fractions. The same values on every run.
std::vector<double> RoundingSamples(std::size_t randomCount);
