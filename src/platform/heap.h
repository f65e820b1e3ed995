#pragma once
// The process heap: every text buffer that crosses the host boundary comes from
// here and goes back here, whichever side allocated it.

#include <cstddef>

namespace platform {

// A zero-filled block of `size` bytes, or nullptr when the heap cannot supply it.
void* heapAlloc(std::size_t size) noexcept;

// Returns a block of the process heap; nullptr is ignored.
void heapFree(void* block) noexcept;

}  // namespace platform
