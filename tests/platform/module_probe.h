#pragma once
// What Windows tells about a module file and the process that loads it, and
// about a file's names. Used by tests on Windows only.

#include <cstdint>
#include <string>

namespace platform {

// Whether a module of that file name or path is loaded in the process.
bool isModuleLoaded(const char* name);

// The handles the process holds now.
std::uint32_t processHandleCount();

// Whether a thread-local storage slot can still be had (it is freed again).
bool tlsSlotAvailable();

// A text of the file's version resource ("FileVersion", "ProductName", ...) in
// its first language, or "" when the file has no such text.
std::string versionText(const char* path, const char* name);

// The file version of the resource's fixed part as "a.b.c.d", or "".
std::string fixedFileVersion(const char* path);

// The 8.3 alias that Windows gives an existing file's name (GetShortPathNameA),
// or "" when it gives none.
std::string shortPathName(const char* name);

}  // namespace platform
