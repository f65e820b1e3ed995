#pragma once
// The file calls under the replacing file (replacing_file.h): a new file
// under a temporary name, opened for writing only and held without sharing
// while open, then moved over the target in one step.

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

// Deletes a closed file that lies in the folder its name gives; a link is
// removed, never what it leads to. On Windows the file is judged by where it
// really lies: the final path of what the name opens as itself must be the
// final path of the name's folder (opened itself, so that a folder reached
// through a link counts) followed by the name's own last part, compared
// exactly. Under Wine a symbolic link made on the Linux side opens as the
// file it leads to, so it is left, and so is a file reached in another
// letter case. False when nothing was removed.
bool removeFile(const char* name) noexcept;

// What tells a file from every other whatever name reaches it: the volume's
// serial number and the file index on Windows, the device and the inode on
// Linux.
struct FileIdentity {
  std::uint64_t volume;
  std::uint64_t index;
};

inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.index == b.index;
}

// The identity of the file (or folder) that the name reaches, links followed.
// False when it reaches none or the system will not tell.
bool fileIdentity(const char* name, FileIdentity& identity) noexcept;

// The longest path the system's calls take, its terminating zero included.
constexpr std::uint32_t kPathRoom = 260;

// The long form of an existing name, zero-terminated in `longName` of
// kPathRoom bytes: Windows spells out every 8.3 alias in it. Linux has no
// aliases: the name itself. False when the name reaches nothing or the long
// form does not fit.
bool longPathName(const char* name, char* longName) noexcept;

}  // namespace platform
