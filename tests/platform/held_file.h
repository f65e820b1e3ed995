#pragma once
// A file held as another program would hold it. Used by tests on Windows only.

#include "platform/file.h"

namespace platform {

// Opens (creating if need be) the file for reading and writing with no sharing.
// Close it with closeHeldFile.
FileHandle holdFile(const char* name) noexcept;
void closeHeldFile(FileHandle file) noexcept;

}  // namespace platform
