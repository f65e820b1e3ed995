#pragma once
// How Windows reads the parts of a path, as plain facts without a system
// call, so that every build can judge a name as Windows would. Names are
// bytes in the ANSI code page; what a character of it is, only the system
// knows, and the caller hands that in.

#include <optional>
#include <string_view>

namespace names {

// The Unicode character that `bytes` stand for when they are exactly one
// character of the name's code page; nullopt otherwise.
using CharacterOf = std::optional<char32_t> (*)(std::string_view bytes) noexcept;

bool isPathSeparator(char c) noexcept;

// The same text but for the case of ASCII letters: enough for the rule's own
// words (.csv, the device names), which are ASCII. Two file names are the
// same by the system's rule, which folds every letter.
bool sameIgnoringCase(std::string_view a, std::string_view b) noexcept;

// "C:" or any other letter and a colon at the start.
bool startsWithDriveLetter(std::string_view name) noexcept;

// CON, PRN, AUX, NUL, COM0-9 or LPT0-9 in any case, whatever follows the
// first dot: a part that Windows opens as a device. A port's number is one
// character, 0-9 or a superscript digit, read as `characterOf` reads it: the
// byte of the superscript one of code page 1252 is a katakana in 932.
bool isDeviceName(std::string_view part, CharacterOf characterOf) noexcept;

// A part that ends in a dot or a blank, which Windows strips, so that another
// name is opened; "." names the folder itself and keeps its meaning.
bool isStrippedByWindows(std::string_view part) noexcept;

}  // namespace names
