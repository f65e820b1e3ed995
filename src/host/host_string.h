#pragma once
// The string type that the module and the host both create, read and free.
// Every buffer it owns comes from the process heap, whichever side made it.

#include <cstddef>
#include <cstdint>

#include "host/host_operations.h"
#include "platform/heap.h"

// Either side writes a string it constructed; the side that holds the string
// when it is no longer needed releases an owned buffer to the process heap.
struct HostString {
  const char* text;           // zero-terminated; null reads as ""; lives until the
                              // string is released or assigned anew
  std::int32_t ownsText;      // non-zero: `text` is a heap buffer of this string
  std::int32_t changed;       // 1 after an operation that stored a text
  const char* emptyText;      // the constructing side's shared "", never freed
  std::uint8_t reserved[60];  // the host's; never read or written by the module
};
static_assert(sizeof(HostString) == 76);
static_assert(offsetof(HostString, text) == 0);
static_assert(offsetof(HostString, ownsText) == 4);
static_assert(offsetof(HostString, changed) == 8);
static_assert(offsetof(HostString, emptyText) == 12);

// The text, with null read as "".
inline const char* textOf(const HostString& s) { return s.text != nullptr ? s.text : ""; }

// Releases a process-heap buffer; null is ignored.
inline void releaseText(const void* buffer) { platform::heapFree(const_cast<void*>(buffer)); }

// Each operation below that needs a buffer returns false when the heap cannot
// supply it; the string is then left empty (text at its emptyText, not owned)
// and nothing is written through the failed request.

// Constructs the empty string: text and emptyText at the module's empty text,
// not owned, not changed. `reserved` is untouched.
void constructHostString(HostString& s);
// Replaces the text; works on host-constructed strings too (uses their emptyText).
bool assignHostString(HostString& s, const char* text);
// Releases an owned buffer; the string must not be used afterwards.
void releaseHostString(HostString& s);
