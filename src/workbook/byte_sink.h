// Where a part of the workbook goes as it is written: a zip entry, or a string in the tests.
#pragma once

#include <cstddef>
#include <string>

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False once the bytes cannot be taken (a full disk): the part is then lost.
  virtual bool Write(const char* data, std::size_t size) = 0;
};

// Keeps what it is given.
class StringSink : public ByteSink {
 public:
  bool Write(const char* data, std::size_t size) override {
    text.append(data, size);
    return true;
  }
  std::string text;
};
