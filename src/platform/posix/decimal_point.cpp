#include "platform/decimal_point.h"

#include <langinfo.h>

namespace platform {

// printf reads this item alone; localeconv() would fill a whole struct first.
bool decimalPointIsDot() noexcept {
  const char* point = nl_langinfo(RADIXCHAR);
  return point[0] == '.' && point[1] == '\0';
}

}  // namespace platform
