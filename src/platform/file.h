#pragma once
// The notes file: written under a temporary name, opened for writing only and
// held without sharing while open, then moved over the target in one step.

#include <cstdint>

namespace platform {

using FileHandle = std::intptr_t;
constexpr FileHandle kInvalidFile = -1;

enum class TargetState {
  kAbsent,        // nothing under the name (or its folder is missing)
  kReplaceable,   // a disk file that opens for writing without sharing
  kNotADiskFile,  // a device, a pipe or a socket: never to be written
  kUnavailable,   // held open elsewhere, read-only, a folder, or any other refusal
};

// Whether a notes file may take the name's place. An existing target is
// opened for writing without sharing (without blocking on a pipe) and closed
// again; nothing is created or changed.
TargetState probeTarget(const char* name) noexcept;

// Creates the file, or empties it when it exists. The name is used as given,
// so a relative name lands in the current directory. kInvalidFile on failure,
// and when the name turns out not to be a disk file.
FileHandle createFile(const char* name) noexcept;

// Appends `size` bytes; true only when every byte reached the file.
bool writeFile(FileHandle file, const void* data, std::uint32_t size) noexcept;

// Writes the file's data through to the disk, so that a power cut after the
// move cannot leave the new name without its bytes. False when the system
// reports that the data may not have reached the disk.
bool flushFile(FileHandle file) noexcept;

// Closes a handle of createFile; kInvalidFile is ignored. The handle is gone
// either way; false when the system reports that the close failed.
bool closeFile(FileHandle file) noexcept;

// Moves the closed file `from` over `to` (created or replaced), writing
// through to the disk. 0 when done, else the system's error code; `to` is
// then as it was.
std::uint32_t replaceFile(const char* from, const char* to) noexcept;

// Deletes a closed file; false when it cannot.
bool removeFile(const char* name) noexcept;

}  // namespace platform
