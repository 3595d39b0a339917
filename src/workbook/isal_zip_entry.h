// One entry of a zip package deflated by ISA-L's igzip as it is written: several times as
// fast as zlib's default level, at about its size. minizip keeps the package; the entry
// hands it the deflated bytes raw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "isa-l/igzip_lib.h"
#include "workbook/byte_sink.h"
#include "zip.h"

class IsalZipEntry : public ByteSink {
 public:
  explicit IsalZipEntry(zipFile zip);
  IsalZipEntry(const IsalZipEntry&) = delete;
  IsalZipEntry& operator=(const IsalZipEntry&) = delete;

  // Starts the entry name in the package, with the date and attributes of info.
  bool Open(const std::string& name, const zip_fileinfo& info);
  bool Write(const char* data, std::size_t size) override;
  // Ends the stream and the entry, its size and checksum written: true when all went in.
  bool Close();

 private:
  bool Deflate(const uint8_t* data, std::size_t size, bool last);

  zipFile zip_;
  isal_zstream stream_{};
  std::vector<uint8_t> levelBuffer_;
  std::unique_ptr<uint8_t[]> output_;  // left unfilled: a small part touches little of it
  uint32_t crc_ = 0;
  uint64_t size_ = 0;
  bool open_ = false;
  bool failed_ = false;
};
