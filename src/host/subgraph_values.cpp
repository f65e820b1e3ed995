/*
 * Reads by clamped index, requesting the host's values when absent.
 */
#include "host/subgraph_values.h"

#include "host/input_array.h"

float StudyValueArray::valueAt(std::int32_t index) {
  if (values == nullptr) {
    if (requestCallback == nullptr) return fallbackValue;
    requestCallback(requestArgument);
    // The callback may have changed both fields, so reread them.
    if (values == nullptr || size == 0) return fallbackValue;
  }
  std::int32_t at = clampedIndex(index, size, extraCount);
  if (at < 0) return fallbackValue;
  return values[at];
}
