// LMBCS, the multi-byte character set of 1-2-3 release 3 and later files, to UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct LmbcsText {
  std::string Utf8;
  bool RunsPastEnd = false;  // a character's group byte or data bytes lie past the text's end
  int Unknown = 0;           // characters of groups or code points with no Unicode reading
};

// Decodes count bytes (the text up to, not including, its zero byte). A byte of 80h or more
// without a group byte before it belongs to defaultGroup, the file's optimization group
// (group 1 when the file names none the reader knows).
// What cannot be read becomes U+FFFD; nothing is read beyond count.
LmbcsText LmbcsToUtf8(const uint8_t* bytes, std::size_t count, uint8_t defaultGroup);
