#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

FileHandle createFile(const char* name) noexcept {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? kInvalidFile : static_cast<FileHandle>(fd);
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

void closeFile(FileHandle file) noexcept {
  if (file != kInvalidFile) ::close(static_cast<int>(file));
}

bool removeFile(const char* name) noexcept { return ::unlink(name) == 0; }

}  // namespace platform
