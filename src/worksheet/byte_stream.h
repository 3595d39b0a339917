// A worksheet file's bytes as the record walk takes them: all in memory, or read piece by
// piece through a source (the program reads through the emulated DOS).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class ByteStream {
 public:
  // Copies up to count bytes of the file into destination and returns how many it copied;
  // fewer than asked means the file cannot be read further.
  using Source = std::function<std::size_t(uint8_t* destination, std::size_t count)>;

  // Bytes in memory, taken in place.
  ByteStream(const uint8_t* data, std::size_t size);
  // A file of size bytes, read through source as they are taken.
  ByteStream(Source source, std::size_t size);
  // Its window may point into its own buffer: never copied.
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  std::size_t Left() const { return (filled_ - position_) + unread_; }  // not yet taken
  bool Failed() const { return failed_; }  // the source gave less than the size promised

  // The next count bytes in one piece, valid until the next call; nullptr, and nothing
  // taken, when fewer are left or the source fails. Inline: every record passes here twice.
  const uint8_t* Take(std::size_t count) {
    if (filled_ - position_ < count && !Fill(count)) return nullptr;
    const uint8_t* bytes = window_ + position_;
    position_ += count;
    return bytes;
  }

  // Up to count of the next bytes, not taken: fewer when the file holds fewer.
  std::size_t Peek(std::size_t count, const uint8_t*& bytes);

 private:
  bool Fill(std::size_t count);  // at least count bytes ready, reading the source as needed

  Source source_;
  std::vector<uint8_t> buffer_;      // the source's bytes (none for bytes in memory)
  const uint8_t* window_ = nullptr;  // bytes ready to take: from position_ up to filled_
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::size_t unread_ = 0;  // bytes of the file the source has not given yet
  bool failed_ = false;
};
