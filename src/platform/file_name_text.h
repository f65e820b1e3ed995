#pragma once
// File names as characters, which only the system can read from their bytes.
// Windows reads them in the ANSI code page, converted to UTF-16, and compares
// them with the case table of its file systems; Linux names are UTF-8, and
// its file systems compare them byte for byte.

#include <optional>
#include <string_view>

namespace platform {

// The Unicode character that `bytes` stand for when they are exactly one
// character of the ANSI code page (the byte 0xB9 is U+00B9 in code page 1252
// and U+FF79 in 932); nullopt for none, an invalid one, or more than one. On
// Windows only characters of one UTF-16 unit are read: every port digit is
// one. An answer for every text.
std::optional<char32_t> singleCharacter(std::string_view bytes) noexcept;  // no fault twin: cannot fail

// Whether the two names are the same to the file system: on Windows letter
// case aside, every letter (Ö and ö, Ａ and ａ), and false for a text longer
// than a path the system takes; on Linux the same bytes. An answer for every
// pair.
bool sameFileName(std::string_view a, std::string_view b) noexcept;  // no fault twin: cannot fail

}  // namespace platform
