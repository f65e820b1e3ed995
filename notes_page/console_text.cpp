/*
 * Rewrites text so that a terminal shows control characters and broken bytes as visible escapes
 * instead of acting on them, one decoded character at a time.
 */
#include "notes_page/console_text.h"

#include <cstdio>

#include "notes_page/page_text.h"

namespace {

void appendEscape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string consoleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = utf8CharacterAt(text, at);
    if (character.length == 0 || character.codePoint < 0x20 || character.codePoint == 0x7F) {
      appendEscape(shown, "\\x%02x", static_cast<unsigned char>(text[at]));
      // Only one byte is skipped, so decoding starts afresh right after a broken byte.
      ++at;
    } else if (character.codePoint >= 0x80 && character.codePoint <= 0x9F) {
      appendEscape(shown, "\\u%04x", character.codePoint);
      at += character.length;
    } else {
      shown.append(text, at, character.length);
      at += character.length;
    }
  }
  return shown;
}
