#pragma once
// Texts as the page shows them: whole UTF-8 characters, escaped for HTML.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The UTF-8 character at `at`; no overlong forms, surrogates or code points
// past U+10FFFF.
struct Utf8Character {
  std::size_t length;       // 0 when no whole character starts there
  std::uint32_t codePoint;  // when length is not 0
  bool cutOff;              // the text ends inside a character begun well
};
Utf8Character utf8CharacterAt(std::string_view text, std::size_t at);

// True when the bytes are UTF-8 throughout.
bool isValidUtf8(std::string_view text);

// The text with each byte that starts no UTF-8 character as U+FFFD, and
// without a character cut off at its end (a log line cut at 500 bytes).
std::string wholeCharacters(const std::string& text);

// Whole characters, escaped for HTML and SVG content and attribute values.
std::string htmlEscaped(const std::string& text);

// At most `count` whole characters (not bytes) of the text, and how many
// characters were left out.
struct CutText {
  std::string text;
  std::size_t leftOut;
};
CutText cutText(const std::string& text, std::size_t count);

// At most `count` characters of the text, "…" after a cut.
std::string shortened(const std::string& text, std::size_t count);

std::size_t characterCount(const std::string& text);
