#pragma once
// Standard containers of the module allocate from the process heap like its
// texts, so that a failed request is one std::bad_alloc, whatever the source.

#include <cstddef>
#include <new>
#include <string>

#include "platform/heap.h"

// Turns a failed heap request of a HostString operation into std::bad_alloc.
inline void requireHeap(bool ok) {
  if (!ok) throw std::bad_alloc();
}

template <typename T>
struct HeapAllocator {
  using value_type = T;

  HeapAllocator() = default;
  template <typename U>
  HeapAllocator(const HeapAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* block = platform::heapAlloc(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) noexcept { platform::heapFree(block); }

  template <typename U>
  bool operator==(const HeapAllocator<U>&) const noexcept { return true; }
  template <typename U>
  bool operator!=(const HeapAllocator<U>&) const noexcept { return false; }
};

using HeapText = std::basic_string<char, std::char_traits<char>, HeapAllocator<char>>;
