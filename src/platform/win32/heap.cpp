/*
 * Takes zero-filled blocks from the process heap, nullptr on failure, and gives them back.
 */
#include "platform/heap.h"

#include <windows.h>

namespace platform {

void* heapAlloc(std::size_t size) noexcept {
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

void heapFree(void* block) noexcept {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace platform
