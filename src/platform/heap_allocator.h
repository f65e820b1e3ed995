#pragma once
// Standard containers and buffers of the module allocate from the process
// heap like its texts, so that a failed request is one std::bad_alloc,
// whatever the source.

#include <cstddef>
#include <memory>
#include <new>

#include "platform/heap.h"

// Turns a failed heap request of a HostString operation into std::bad_alloc.
// no fault twin: built on twinned calls
inline void requireHeap(bool ok) {
  if (!ok) throw std::bad_alloc();
}

// A block of the process heap, or std::bad_alloc.
// no fault twin: built on twinned calls
inline void* heapBlock(std::size_t size) {
  void* block = platform::heapAlloc(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

struct HeapFree {
  void operator()(void* block) const noexcept { platform::heapFree(block); }
};

// Owns a block of heapBlock.
template <typename T>
using HeapPointer = std::unique_ptr<T, HeapFree>;

template <typename T>
struct HeapAllocator {
  using value_type = T;

  HeapAllocator() = default;
  template <typename U>
  HeapAllocator(const HeapAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(heapBlock(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t) noexcept { platform::heapFree(block); }

  template <typename U>
  bool operator==(const HeapAllocator<U>&) const noexcept { return true; }
  template <typename U>
  bool operator!=(const HeapAllocator<U>&) const noexcept { return false; }
};
