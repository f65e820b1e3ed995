/*
 * Finds an input record by index, moving an index out of range to the nearest record and answering
 * with fallbackRecord when there is none to give.
 */
#include "host/input_array.h"

std::int32_t clampedIndex(std::int32_t index, std::int32_t size, std::int32_t extraCount) {
  // Added in 64 bits, as two large 32-bit counts could overflow. With size 3 and extraCount 1,
  // index 9 becomes 3.
  const std::int64_t bound = static_cast<std::int64_t>(size) + extraCount;
  if (bound <= 0) return -1;
  if (index < 0) return 0;
  if (index >= bound) return static_cast<std::int32_t>(bound - 1);
  return index;
}

InputRecord& InputArray::inputAt(std::int32_t index) {
  if (records == nullptr) {
    if (requestCallback == nullptr) return fallbackRecord;
    requestCallback(requestArgument);
    if (records == nullptr) return fallbackRecord;
  }
  if (size == 0) return fallbackRecord;
  std::int32_t at = clampedIndex(index, size, extraCount);
  if (at < 0) return fallbackRecord;
  return records[at];
}
