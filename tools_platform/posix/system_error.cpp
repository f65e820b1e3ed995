/*
 * Keeps to errno, which is per thread: clear it before a call and read it right after a failure.
 */
#include "tools_platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::uint32_t lastSystemError() noexcept { return static_cast<std::uint32_t>(errno); }

void clearSystemError() noexcept { errno = 0; }

std::string systemErrorText(std::uint32_t error) {
  return std::strerror(static_cast<int>(error));
}

}  // namespace platform
