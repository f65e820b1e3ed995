#include "platform/file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Non-blocking, so that a pipe without a reader fails instead of waiting.
constexpr int kOpenFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool isRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TargetState probeTarget(const char* name) noexcept {
  const int fd = ::open(name, kOpenFlags);
  if (fd < 0) {
    if (errno == ENOENT) return TargetState::kAbsent;
    return errno == ENXIO ? TargetState::kNotADiskFile : TargetState::kUnavailable;
  }
  const bool regular = isRegularFile(fd);
  ::close(fd);
  return regular ? TargetState::kReplaceable : TargetState::kNotADiskFile;
}

// Exclusive creation makes a new regular file or fails: whatever lies under
// the name (a device, a pipe, a link) gives EEXIST and is never opened.
NewFile createFile(const char* name) noexcept {
  const int fd = ::open(name, kOpenFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd < 0) return {kInvalidFile, errno == EEXIST};
  // Held until it is closed, as Windows holds a file opened without sharing,
  // so that no other program takes it for a leftover and removes it.
  ::flock(fd, LOCK_EX | LOCK_NB);
  return {static_cast<FileHandle>(fd), false};
}

bool writeFile(FileHandle file, const void* data, std::uint32_t size) noexcept {
  const char* next = static_cast<const char*>(data);
  std::uint32_t left = size;
  while (left > 0) {
    ssize_t n = ::write(static_cast<int>(file), next, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    next += n;
    left -= static_cast<std::uint32_t>(n);
  }
  return true;
}

bool flushFile(FileHandle file) noexcept {
  int result = 0;
  do {
    result = ::fsync(static_cast<int>(file));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool closeFile(FileHandle file) noexcept {
  if (file == kInvalidFile) return true;
  return ::close(static_cast<int>(file)) == 0;
}

std::uint32_t replaceFile(const char* from, const char* to) noexcept {
  if (std::rename(from, to) == 0) return 0;
  return static_cast<std::uint32_t>(errno);
}

// unlink removes the entry in the name's folder, whatever it is or leads to;
// a file that its creator still holds (createFile) is passed by, as Windows
// passes by a file held open.
bool removeFile(const char* name) noexcept {
  const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ::unlink(name) == 0;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  const bool removed = !held && ::unlink(name) == 0;
  ::close(fd);
  return removed;
}

bool fileIdentity(const char* name, FileIdentity& identity) noexcept {
  struct stat info {};
  if (::stat(name, &info) != 0) return false;
  identity.volume = static_cast<std::uint64_t>(info.st_dev);
  identity.index = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

// No aliases here: a name that reaches a file is that file's name.
bool longPathName(const char* name, char* longName) noexcept {
  struct stat info {};
  const std::size_t length = std::strlen(name);
  if (length >= kPathRoom || ::stat(name, &info) != 0) return false;
  std::memcpy(longName, name, length + 1);
  return true;
}

}  // namespace platform
