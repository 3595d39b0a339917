// Text as the content of an XML element or attribute of a workbook part.
#include "workbook/xml_text.h"

#include <cstdio>

namespace {

bool IsXmlControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n'; }

bool IsPlain(unsigned char c) { return c != '&' && c != '<' && c != '>' && !IsXmlControl(c); }

void AppendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    default: break;
  }
  char code[8];
  std::snprintf(code, sizeof code, "_x%04X_", c);
  out += code;
}

}  // namespace

void AppendXmlText(std::string& out, const std::string& text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsPlain(c)) continue;
    out.append(text, start, i - start);
    AppendEscape(out, c);
    start = i + 1;
  }
  out.append(text, start, std::string::npos);
}

bool NeedsSpacePreserved(const std::string& text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  return !text.empty() && (isSpace(text.front()) || isSpace(text.back()));
}
