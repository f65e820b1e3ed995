#pragma once
// Reads the fuzz input front to back. Past its end every read yields zeros,
// so that any input, the empty one included, decodes to a whole host state.

#include <cstddef>
#include <cstdint>
#include <string>

class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : next_(data), end_(data + size) {}

  std::uint8_t byte() { return next_ < end_ ? *next_++ : 0; }
  bool flag() { return (byte() & 1) != 0; }
  // 0 to n - 1, for n of at most 256.
  std::size_t below(std::size_t n) { return byte() % n; }
  // Four bytes, little-endian.
  std::uint32_t word();
  std::int32_t integer() { return static_cast<std::int32_t>(word()); }
  float real();
  // A two-byte length (up to maxLength), then the bytes. NUL cannot be in a
  // host text and is read as byte 1; with withoutSlash, '/' is read as '\'.
  std::string text(std::size_t maxLength, bool withoutSlash);

 private:
  const std::uint8_t* next_;
  const std::uint8_t* end_;
};
