/*
 * Tells whether a byte starts a two-byte character in the ANSI code page.
 */
#include "platform/lead_byte.h"

#include <windows.h>

namespace platform {

bool isLeadByte(char c) noexcept {
  return IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(c)) != FALSE;
}

}  // namespace platform
