/*
 * Blocks come zero-filled from calloc, and a zero size still asks for one byte.
 */
#include "platform/heap.h"

#include <cstdlib>

namespace platform {

void* heapAlloc(std::size_t size) noexcept { return std::calloc(1, size == 0 ? 1 : size); }

void heapFree(void* block) noexcept { std::free(block); }

}  // namespace platform
