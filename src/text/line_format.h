#pragma once
// The module's formatting of its fixed patterns: log lines of at most 500
// characters, byte for byte as the runtime's own formatting would give them.

#include <cstdarg>
#include <cstddef>

// Format strings are checked against their arguments at compile time.
#if defined(__clang__)
#define PRINTF_FORMAT(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define PRINTF_FORMAT(formatIndex, firstArg) __attribute__((format(gnu_printf, formatIndex, firstArg)))
#endif

// Longest line kept, as the host string's format operation keeps it.
constexpr std::size_t kLineLimit = 500;

// Formats into `buffer` of kLineLimit + 1 bytes, always ended: %s, %i, %0.f
// and %0.2f by hand. A double whose text could depend on the runtime (an
// exact half, an infinity, NaN, 2^49 and more, a negative result of zero, a
// locale without '.') is formatted by formatBounded alone; a pattern with any
// other conversion goes to formatBounded whole. Returns the line's length.
std::size_t formatLine(char* buffer, const char* format, ...) PRINTF_FORMAT(2, 3);
std::size_t formatLineV(char* buffer, const char* format, std::va_list args) PRINTF_FORMAT(2, 0);

// The runtime's own formatting into `buffer` of kLineLimit + 1 bytes: the
// Windows runtime's _vsnprintf with a count of 500 (always ended here), or
// vsnprintf elsewhere.
void formatBounded(char* buffer, const char* format, std::va_list args) PRINTF_FORMAT(2, 0);
