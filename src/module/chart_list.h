#pragma once
// The chart numbers of input 4, whose drawings are harvested.

#include <cstdint>
#include <vector>

#include "platform/heap_allocator.h"

using ChartList = std::vector<std::int32_t, HeapAllocator<std::int32_t>>;

// Splits at commas, skipping empty pieces; each piece reads as atoi would
// (leading blanks, a sign, digits up to the first other character, 0 without
// digits), saturated to the 32-bit range. Order and repeats are kept.
ChartList parseChartList(const char* text);
