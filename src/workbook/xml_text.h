// Text as the content of an XML element or attribute of a workbook part.
#pragma once

#include <string>

// Appends text with "&", "<" and ">" escaped, and each control character that XML cannot
// hold (all below U+0020 but tab and line feed) as the workbook's "_xHHHH_" form, as
// libxlsxwriter writes cell texts.
void AppendXmlText(std::string& out, const std::string& text);

// True when text starts or ends with white space, which a reader keeps only when told to (a
// control character there is written escaped: no white space).
bool NeedsSpacePreserved(const std::string& text);
