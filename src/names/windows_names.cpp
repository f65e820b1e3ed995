/*
 * Tests single parts of a path, or the start of a name, against Windows' naming rules by comparing
 * bytes. Letter case is folded for ASCII only, independent of any locale; just a port's number is
 * read through the caller's code page.
 */
#include "names/windows_names.h"

#include <cstddef>

namespace names {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows also counts the superscript digits as port numbers: U+00B9, U+00B2, U+00B3.
bool isPortDigit(char32_t c) {
  return (c >= '0' && c <= '9') || c == 0xB9 || c == 0xB2 || c == 0xB3;
}

bool isPortName(std::string_view base) {
  const std::string_view port = base.substr(0, 3);
  return sameIgnoringCase(port, "com") || sameIgnoringCase(port, "lpt");
}

}  // namespace

bool isPathSeparator(char c) noexcept { return c == '\\' || c == '/'; }

bool sameIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool startsWithDriveLetter(std::string_view name) noexcept {
  const char letter = lowerAscii(name.empty() ? '\0' : name[0]);
  return name.size() >= 2 && name[1] == ':' && letter >= 'a' && letter <= 'z';
}

// Blanks before the dot are ignored as well.
bool isDeviceName(std::string_view part, CharacterOf characterOf) noexcept {
  // "con .txt" is cut to "con " and then to "con", so it counts as a device; without a dot the
  // whole part is the base.
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const char* device : {"con", "prn", "aux", "nul"}) {
    if (sameIgnoringCase(base, device)) return true;
  }
  if (base.size() < 4 || !isPortName(base)) return false;
  // Everything after the three letters must be one character: "com1" is a device, while "com10"
  // yields no value and is an ordinary name.
  const std::optional<char32_t> number = characterOf(base.substr(3));
  return number.has_value() && isPortDigit(*number);
}

bool isStrippedByWindows(std::string_view part) noexcept {
  // The emptiness test must come before back(), which is undefined on an empty view.
  return part != "." && !part.empty() && (part.back() == '.' || part.back() == ' ');
}

}  // namespace names
