// A worksheet file's bytes as the record walk takes them.
#include "worksheet/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a sheet of megabytes takes a few hundred reads, not thousands.
constexpr std::size_t BufferBytes = 64 * 1024;

}  // namespace

ByteStream::ByteStream(const uint8_t* data, std::size_t size) : window_(data), filled_(size) {}

ByteStream::ByteStream(Source source, std::size_t size)
    : source_(std::move(source)), buffer_(BufferBytes), window_(buffer_.data()), unread_(size) {}

bool ByteStream::Fill(std::size_t count) {
  if (filled_ - position_ >= count) return true;
  if (failed_ || !source_ || count > Left() || count > buffer_.size()) return false;
  // What is left moves to the front: the bytes of one request then lie in one piece.
  std::size_t kept = filled_ - position_;
  std::memmove(buffer_.data(), buffer_.data() + position_, kept);
  position_ = 0;
  filled_ = kept;
  std::size_t wanted = std::min(buffer_.size() - kept, unread_);
  std::size_t got = std::min(source_(buffer_.data() + kept, wanted), wanted);
  filled_ += got;
  unread_ -= wanted;
  if (got < wanted) {
    failed_ = true;
    unread_ = 0;
  }
  return filled_ - position_ >= count;
}

std::size_t ByteStream::Peek(std::size_t count, const uint8_t*& bytes) {
  Fill(count);
  count = std::min(count, filled_ - position_);
  bytes = window_ + position_;
  return count;
}
