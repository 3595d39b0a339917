// The program's DOS standard output made fit for the Linux terminal.
#include "host/stdout_text.h"

#include <cstddef>

#include "util/cp437.h"

namespace host {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char Tab = '\t';

}  // namespace

std::string DosStdoutToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == CarriageReturn) {
      if (i + 1 < text.size() && text[i + 1] == LineFeed) ++i;
      out += LineFeed;
    } else if (c == LineFeed || c == Tab) {
      out += c;
    } else {
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
  }
  return out;
}

}  // namespace host
