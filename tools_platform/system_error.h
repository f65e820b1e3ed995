#pragma once
// The error code that the system's last failed call left for the thread
// (errno on Linux, GetLastError() on Windows), and its text.

#include <cstdint>
#include <string>

namespace platform {

std::uint32_t lastSystemError() noexcept;

// Zero, so that a failure that sets no code shows as 0 rather than an old one.
void clearSystemError() noexcept;

// The system's text for the code, one line in UTF-8.
std::string systemErrorText(std::uint32_t error);

}  // namespace platform
