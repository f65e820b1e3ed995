#pragma once
// Texts between UTF-8 and the code page the module's ANSI calls (CreateFileA)
// read names in. Used by the simulated host only.

#include <optional>
#include <string>

namespace platform {

// The UTF-8 text in the ANSI code page; nullopt when a character has no place
// in it. Linux names are bytes: the text as it is.
std::optional<std::string> toAnsiCodePage(const std::string& utf8);

// A text in the ANSI code page as UTF-8; bytes the code page does not map
// become U+FFFD. Linux: the text as it is.
std::string fromAnsiCodePage(const std::string& text);

}  // namespace platform
