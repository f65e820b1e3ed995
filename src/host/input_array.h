#pragma once
// The study's inputs as the host lays them out; the module uses 256 bytes.

#include <cstddef>
#include <cstdint>

#include "host/host_operations.h"
#include "host/input_record.h"

struct InputArray {
  InputRecord* records;               // the host's, one every 192 bytes, used only during
                                      // the call that received them (their texts may change
                                      // at any host call: copy what is kept); may be null
  std::int32_t size;                  // number of records; 0 marks the array empty
  RequestCallbackFn requestCallback;  // asks the host for `records`; may be null
  std::uint32_t requestArgument;
  std::int32_t extraCount;            // added to `size` to give the bound of indexes
  std::uint8_t reserved20[44];
  InputRecord fallbackRecord;         // the host's: what every index yields without records

  // A record of the array, or fallbackRecord; never null. The index is clamped
  // into the bound. A bound of 0 or below yields fallbackRecord.
  InputRecord& inputAt(std::int32_t index);
};
static_assert(sizeof(InputArray) == 256);
static_assert(offsetof(InputArray, records) == 0);
static_assert(offsetof(InputArray, size) == 4);
static_assert(offsetof(InputArray, requestCallback) == 8);
static_assert(offsetof(InputArray, requestArgument) == 12);
static_assert(offsetof(InputArray, extraCount) == 16);
static_assert(offsetof(InputArray, fallbackRecord) == 64);

// The index that an array of `size` and `extraCount` reads for `index`, or -1
// when the bound is 0 or below. Negative indexes count as 0, indexes at or past
// the bound as its last.
std::int32_t clampedIndex(std::int32_t index, std::int32_t size, std::int32_t extraCount);
