#pragma once
// The notes file, opened for writing only and held without sharing while open.

#include <cstdint>

namespace platform {

using FileHandle = std::intptr_t;
constexpr FileHandle kInvalidFile = -1;

// Creates the file, or empties it when it exists. The name is used as given,
// so a relative name lands in the current directory. kInvalidFile on failure.
FileHandle createFile(const char* name) noexcept;

// Appends `size` bytes; true only when every byte reached the file.
bool writeFile(FileHandle file, const void* data, std::uint32_t size) noexcept;

// Closes a handle of createFile; kInvalidFile is ignored.
void closeFile(FileHandle file) noexcept;

// Deletes a closed file; false when it cannot.
bool removeFile(const char* name) noexcept;

}  // namespace platform
