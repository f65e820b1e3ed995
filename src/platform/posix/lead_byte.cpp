/*
 * No byte counts as the first half of a two-byte character.
 */
#include "platform/lead_byte.h"

namespace platform {

bool isLeadByte(char) noexcept { return false; }

}  // namespace platform
