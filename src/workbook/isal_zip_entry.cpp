// One entry of a zip package deflated by ISA-L's igzip as it is written.
#include "workbook/isal_zip_entry.h"

#include <zlib.h>

#include <algorithm>

#include "isa-l/crc.h"

namespace {

constexpr int FastestLevel = 1;  // igzip's level 1 deflates about as tight as zlib's level 6
constexpr std::size_t OutputSize = 1 << 17;
// isal_zstream counts its input in 32 bits.
constexpr std::size_t MaxChunk = std::size_t{1} << 30;

}  // namespace

IsalZipEntry::IsalZipEntry(zipFile zip)
    // The small level buffer deflates the full sheet within 0.2 % of the size the large one
    // gives, as fast, and a small workbook's zeroed pages are a quarter as many.
    : zip_(zip), levelBuffer_(ISAL_DEF_LVL1_SMALL), output_(new uint8_t[OutputSize]) {}

bool IsalZipEntry::Open(const std::string& name, const zip_fileinfo& info) {
  isal_deflate_init(&stream_);
  stream_.level = FastestLevel;
  stream_.level_buf = levelBuffer_.data();
  stream_.level_buf_size = static_cast<uint32_t>(levelBuffer_.size());
  stream_.gzip_flag = IGZIP_DEFLATE;
  crc_ = 0;
  size_ = 0;
  failed_ = false;
  open_ = zipOpenNewFileInZip2_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, FastestLevel, 1, 0) == ZIP_OK;
  return open_;
}

bool IsalZipEntry::Deflate(const uint8_t* data, std::size_t size, bool last) {
  stream_.next_in = const_cast<uint8_t*>(data);
  stream_.avail_in = static_cast<uint32_t>(size);
  stream_.end_of_stream = last ? 1 : 0;
  stream_.flush = NO_FLUSH;
  do {
    stream_.next_out = output_.get();
    stream_.avail_out = static_cast<uint32_t>(OutputSize);
    uint32_t before = stream_.avail_in;
    if (isal_deflate(&stream_) != COMP_OK) return false;
    auto produced = static_cast<unsigned>(OutputSize - stream_.avail_out);
    if (produced == 0 && stream_.avail_in == before && before > 0) return false;  // stuck
    if (produced > 0 && zipWriteInFileInZip(zip_, output_.get(), produced) != ZIP_OK) {
      return false;
    }
  } while (stream_.avail_out == 0 || stream_.avail_in > 0);
  return !last || stream_.internal_state.state == ZSTATE_END;
}

bool IsalZipEntry::Write(const char* data, std::size_t size) {
  if (!open_ || failed_) return false;
  auto bytes = reinterpret_cast<const uint8_t*>(data);
  while (size > 0 && !failed_) {
    std::size_t chunk = std::min(size, MaxChunk);
    crc_ = crc32_gzip_refl(crc_, bytes, chunk);
    size_ += chunk;
    failed_ = !Deflate(bytes, chunk, false);
    bytes += chunk;
    size -= chunk;
  }
  return !failed_;
}

bool IsalZipEntry::Close() {
  if (!open_) return false;
  open_ = false;
  if (!failed_) failed_ = !Deflate(nullptr, 0, true);
  bool closed = zipCloseFileInZipRaw64(zip_, size_, crc_) == ZIP_OK;
  return closed && !failed_;
}
