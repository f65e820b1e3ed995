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

// A file of createFile: `handle` is kInvalidFile on failure, and then
// `nameTaken` tells whether something already lies under the name.
struct NewFile {
  FileHandle handle;
  bool nameTaken;
};

// Creates a new file, never opening what lies under the name already and
// following no link there. The name is used as given, so a relative name
// lands in the current directory.
NewFile createFile(const char* name) noexcept;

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

// Deletes a closed file; a link is removed, never what it leads to. False
// when it cannot, and on Windows when the name opens a file of another last
// part (under Wine a symbolic link can only be deleted through: it is left).
bool removeFile(const char* name) noexcept;

// A new file under the name, as createFile makes it. A leftover there (of a
// run that was killed) is removed first, which removes a link and never its
// target.
// no fault twin: built on twinned calls
inline NewFile createFileOverLeftover(const char* name) noexcept {
  const NewFile file = createFile(name);
  if (file.handle != kInvalidFile || !file.nameTaken) return file;
  if (!removeFile(name)) return file;
  return createFile(name);
}

// The longest path the system's calls take, its terminating zero included.
constexpr std::uint32_t kPathRoom = 260;

// The long form of an existing name, zero-terminated in `longName` of
// kPathRoom bytes: Windows spells out every 8.3 alias in it. Linux has no
// aliases: the name itself. False when the name reaches nothing or the long
// form does not fit.
bool longPathName(const char* name, char* longName) noexcept;

}  // namespace platform
