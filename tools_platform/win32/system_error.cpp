#include "tools_platform/system_error.h"

#include <windows.h>

#include "tools_platform/text_code_page.h"

namespace platform {

std::uint32_t lastSystemError() noexcept { return GetLastError(); }

void clearSystemError() noexcept { SetLastError(ERROR_SUCCESS); }

// The system's texts end in a full stop and a line break; the line they go
// into goes on, or ends, by itself.
std::string systemErrorText(std::uint32_t error) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  if (length == 0) return "error " + std::to_string(error);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.')) {
    --length;
  }
  return fromAnsiCodePage(std::string(text, length));
}

}  // namespace platform
