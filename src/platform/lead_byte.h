#pragma once
// Where a character of the ANSI code page starts. In the double-byte code
// pages (932, 936, 949, 950) the second byte of a character may be 0x5C, the
// backslash, so a name is read character by character, not byte by byte.

namespace platform {

// Whether `c` begins a two-byte character of the ANSI code page. Linux names
// are UTF-8, where no byte of a longer character is below 0x80: never.
bool isLeadByte(char c) noexcept;  // no fault twin: cannot fail

}  // namespace platform
