#pragma once
// The request for a study subgraph's values, and the host array that receives them.

#include <cstddef>
#include <cstdint>

#include "host/host_operations.h"

// Filled by the module, read by the host.
struct SubgraphReference {
  std::int32_t chartNumber;
  std::int32_t studyId;
  std::int32_t subgraphIndex;  // at most 59
};
static_assert(sizeof(SubgraphReference) == 12);
static_assert(offsetof(SubgraphReference, studyId) == 4);
static_assert(offsetof(SubgraphReference, subgraphIndex) == 8);

// Provided by the module (all zero at first), filled by the host. The values
// stay the host's and are never freed by the module.
struct StudyValueArray {
  float* values;                      // the host's, one 32-bit float per value, valid
                                      // until the next fetch; may be null
  std::int32_t size;                  // number of values
  RequestCallbackFn requestCallback;  // asks the host for `values`; may be null
  std::uint32_t requestArgument;
  std::int32_t extraCount;            // added to `size` to give the bound of indexes
  std::uint8_t reserved20[44];
  float fallbackValue;                // what a read yields without data

  // The value at `index`, clamped into the bound; fallbackValue without data.
  float valueAt(std::int32_t index);
};
static_assert(sizeof(StudyValueArray) == 68);
static_assert(offsetof(StudyValueArray, values) == 0);
static_assert(offsetof(StudyValueArray, size) == 4);
static_assert(offsetof(StudyValueArray, requestCallback) == 8);
static_assert(offsetof(StudyValueArray, requestArgument) == 12);
static_assert(offsetof(StudyValueArray, extraCount) == 16);
static_assert(offsetof(StudyValueArray, fallbackValue) == 64);
