/*
 * Makes text printable on a console: valid UTF-8 passes through, while control characters and
 * bytes outside valid UTF-8 become visible escapes. consoleText walks the text, asks sequenceAt
 * what starts at each position, and either copies that sequence or has appendEscape write it out.
 */
#include "hostsim/console_text.h"

#include <cstdint>
#include <cstdio>

namespace hostsim {

namespace {

struct Sequence {
  std::size_t length;  // 0: no valid UTF-8 sequence starts here
  std::uint32_t codePoint;
};

// The UTF-8 sequence at `at`, refusing overlong forms, surrogates and code
// points past U+10FFFF.
Sequence sequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  std::uint32_t lowest = 0;
  if (lead < 0x80) return Sequence{1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, codePoint = lead & 0x1Fu, lowest = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, codePoint = lead & 0x0Fu, lowest = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, codePoint = lead & 0x07u, lowest = 0x10000;
  else return Sequence{0, 0};
  if (text.size() - at < length) return Sequence{0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return Sequence{0, 0};
    codePoint = codePoint << 6 | (next & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The bytes E0 80 80 decode to 0, below the 0x800 that three bytes must reach, and are refused
  // as overlong.
  if (codePoint < lowest || surrogate || codePoint > 0x10FFFF) return Sequence{0, 0};
  return Sequence{length, codePoint};
}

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
    const Sequence sequence = sequenceAt(text, at);
    // Line ends are escaped too, so one text stays on one line.
    if (sequence.length == 0 || sequence.codePoint < 0x20 || sequence.codePoint == 0x7F) {
      appendEscape(shown, "\\x%02x", static_cast<unsigned char>(text[at]));
      // Moves one byte even after an invalid lead, so FF followed by A gives \xffA and the A is
      // kept.
      ++at;
    } else if (sequence.codePoint >= 0x80 && sequence.codePoint <= 0x9F) {
      appendEscape(shown, "\\u%04x", sequence.codePoint);
      at += sequence.length;
    } else {
      shown.append(text, at, sequence.length);
      at += sequence.length;
    }
  }
  return shown;
}

}  // namespace hostsim
