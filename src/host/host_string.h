#pragma once
// The string type that the module and the host both create, read and free.
// Every buffer it owns comes from the process heap, whichever side made it.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "host/host_operations.h"

struct HostString {
  const char* text;           // zero-terminated; null reads as ""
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

// Longest text that the format operation keeps.
constexpr std::size_t kFormatLimit = 500;

// Formats into `buffer` of kFormatLimit + 1 bytes as the Windows runtime's
// _vsnprintf does with a count of 500: at most 500 characters, always ended.
void formatBounded(char* buffer, const char* format, std::va_list args) PRINTF_FORMAT(2, 0);

// The module's shared empty text, in read-only data.
const char* moduleEmptyText();

// The text, with null read as "".
const char* textOf(const HostString& s);

// Releases a process-heap buffer; null is ignored.
void releaseText(const void* buffer);

// Each operation below that needs a buffer returns false when the heap cannot
// supply it; the string is then left empty (text at its emptyText, not owned)
// and nothing is written through the failed request.

// Construct from a text (null or "" gives an empty string). `reserved` is untouched.
bool constructHostString(HostString& s, const char* text);
// Construct as a copy of `source`; `changed` is the source's.
bool copyHostString(HostString& s, const HostString& source);
// Replaces the text; works on host-constructed strings too (uses their emptyText).
bool assignHostString(HostString& s, const char* text);
// Appends the other's text; an empty other changes nothing at all.
bool appendHostString(HostString& s, const HostString& other);
// printf-style into a fresh 501-byte buffer: at most 500 characters are kept.
// No argument may point into the string's own text, which is released first.
bool formatHostString(HostString& s, const char* format, ...)
    PRINTF_FORMAT(2, 3);
bool formatHostStringV(HostString& s, const char* format, std::va_list args)
    PRINTF_FORMAT(2, 0);
// Releases an owned buffer; the string must not be used afterwards.
void releaseHostString(HostString& s);
