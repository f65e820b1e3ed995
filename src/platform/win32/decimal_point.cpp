#include "platform/decimal_point.h"

#include <clocale>

namespace platform {

// The runtime's localeconv() only hands out its own record: cheap here.
bool decimalPointIsDot() noexcept {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && point[0] == '.' && point[1] == '\0';
}

}  // namespace platform
