#pragma once
// How Windows reads the parts of a path, as plain facts without a system
// call, so that every build can judge a name as Windows would. Names are
// bytes in the ANSI code page.

#include <string_view>

namespace names {

bool isPathSeparator(char c) noexcept;

// The same text but for the case of ASCII letters.
bool sameIgnoringCase(std::string_view a, std::string_view b) noexcept;

// "C:" or any other letter and a colon at the start.
bool startsWithDriveLetter(std::string_view name) noexcept;

// CON, PRN, AUX, NUL, COM0-9 or LPT0-9 in any case, whatever follows the
// first dot: a part that Windows opens as a device.
bool isDeviceName(std::string_view part) noexcept;

// A part that ends in a dot or a blank, which Windows strips, so that another
// name is opened; "." names the folder itself and keeps its meaning.
bool isStrippedByWindows(std::string_view part) noexcept;

}  // namespace names
