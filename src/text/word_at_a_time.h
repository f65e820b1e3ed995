#pragma once
// Byte helpers that work a word at a time on the short texts an export
// handles for every level (prices, notes, runs of patterns, the symbol):
// copied and searched in a few word moves.

#include <cstddef>
#include <cstdint>
#include <cstring>

// Texts up to this length take the short paths below.
constexpr std::size_t kShortText = 16;

namespace word_detail {

template <typename Word>
Word load(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

template <typename Word>
void store(char* at, Word word) {
  std::memcpy(at, &word, sizeof word);
}

}  // namespace word_detail

// The four bytes at `at`, which need not be aligned.
inline std::uint32_t loadWord(const char* at) { return word_detail::load<std::uint32_t>(at); }

// Whether any of the four bytes of `word` is `c`.
inline bool wordHolds(std::uint32_t word, char c) {
  const std::uint32_t x = word ^ (0x01010101u * static_cast<unsigned char>(c));
  return ((x - 0x01010101u) & ~x & 0x80808080u) != 0;
}

// Copies `size` bytes: up to kShortText in two moves of equal width that may
// overlap, longer ones with memcpy.
inline void copyBytes(char* out, const char* in, std::size_t size) {
  using namespace word_detail;
  if (size > kShortText) {
    std::memcpy(out, in, size);
  } else if (size >= 8) {
    const std::uint64_t first = load<std::uint64_t>(in);
    const std::uint64_t last = load<std::uint64_t>(in + size - 8);
    store(out, first);
    store(out + size - 8, last);
  } else if (size >= 4) {
    const std::uint32_t first = loadWord(in);
    const std::uint32_t last = loadWord(in + size - 4);
    store(out, first);
    store(out + size - 4, last);
  } else if (size > 0) {
    out[0] = in[0];
    out[size / 2] = in[size / 2];
    out[size - 1] = in[size - 1];
  }
}
