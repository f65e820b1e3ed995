#include "platform/file_name_text.h"

#include <windows.h>

namespace platform {

namespace {

// No character of an ANSI code page takes more bytes (UTF-8's longest).
constexpr std::size_t kLongestCharacter = 4;

// The UTF-16 units of `text` in `wide`; -1 when it does not fit.
int toWide(std::string_view text, wchar_t (&wide)[MAX_PATH]) {
  if (text.empty()) return 0;
  if (text.size() > MAX_PATH) return -1;
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                        wide, MAX_PATH);
  return units > 0 ? units : -1;
}

}  // namespace

std::optional<char32_t> singleCharacter(std::string_view bytes) noexcept {
  if (bytes.empty() || bytes.size() > kLongestCharacter) return std::nullopt;
  wchar_t unit = 0;
  const int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), &unit, 1);
  if (count != 1) return std::nullopt;
  return unit;
}

// As the file systems compare names: unit by unit, through the system's
// table of upper case.
bool sameFileName(std::string_view a, std::string_view b) noexcept {
  wchar_t wideA[MAX_PATH];
  wchar_t wideB[MAX_PATH];
  const int unitsA = toWide(a, wideA);
  const int unitsB = toWide(b, wideB);
  if (unitsA < 0 || unitsB < 0) return false;
  return CompareStringOrdinal(wideA, unitsA, wideB, unitsB, TRUE) == CSTR_EQUAL;
}

}  // namespace platform
