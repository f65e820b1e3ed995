#pragma once
// What the AddressSanitizer build can tell about a block of the process heap:
// whether it went back to the heap, and how many bytes it has. Other builds
// cannot tell, so checks that use these are guarded by kHeapProbe; a buffer
// that is never released still fails the sanitizer build when the program ends.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace eqtest {

#if defined(__SANITIZE_ADDRESS__)

constexpr bool kHeapProbe = true;

// A released block stays poisoned while it waits in the quarantine.
inline bool isReleased(const void* block) { return __asan_address_is_poisoned(block) != 0; }

// The live block has exactly `size` bytes: the byte after them is a redzone.
inline bool hasSize(const void* block, std::size_t size) {
  char* bytes = static_cast<char*>(const_cast<void*>(block));
  return size > 0 && __asan_region_is_poisoned(bytes, size) == nullptr &&
         __asan_address_is_poisoned(bytes + size) != 0;
}

#else

constexpr bool kHeapProbe = false;

inline bool isReleased(const void*) { return false; }
inline bool hasSize(const void*, std::size_t) { return false; }

#endif

}  // namespace eqtest
