#pragma once
// The decimal texts of the colours an export logs. Most of its levels share
// a handful of colours, and each is logged about three times per level: a
// value is written out once and then copied.

#include <cstddef>
#include <cstdint>

#include "text/line_format.h"

class IntTextCache {
 public:
  // The value's text, as %i writes it. It stays valid until the next call.
  IntText of(std::int32_t value) {
    Entry& entry = entries_[slotOf(value)];
    if (entry.value != value) {
      entry.value = value;
      entry.size = static_cast<std::uint8_t>(writeIntText(entry.digits, value));
    }
    return IntText{{entry.digits, entry.size}};
  }

 private:
  static constexpr std::size_t kEntryBits = 4;

  // Each entry starts as a true one: 0 and its text.
  struct Entry {
    std::int32_t value = 0;
    std::uint8_t size = 1;
    char digits[kIntTextRoom] = {'0'};
  };

  // One entry per value, picked by a multiplicative hash of all its bits.
  static std::size_t slotOf(std::int32_t value) {
    return static_cast<std::uint32_t>(value) * 0x9E3779B1u >> (32 - kEntryBits);
  }

  Entry entries_[std::size_t{1} << kEntryBits];
};
