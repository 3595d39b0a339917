// A double as the shortest decimal text that reads back as the same double.
#include "workbook/number_text.h"

#include <charconv>

namespace {

constexpr std::size_t MaxShortestLength = 32;  // "-1.2345678901234567e-308" and room to spare

}  // namespace

void AppendNumberText(std::string& out, double value) {
  char text[MaxShortestLength];
  std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}
