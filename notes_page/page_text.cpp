/*
 * Decodes UTF-8 strictly, one character at a time, and builds the cleaning, escaping, cutting and
 * counting of texts on that decoder. The functions that escape, cut or count first pass their text
 * through wholeCharacters, so that they work on valid UTF-8 and agree on what one character is.
 * After that step, counting characters comes down to counting the bytes that are not
 * continuations.
 */
#include "notes_page/page_text.h"

#include <algorithm>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The second byte's range after each lead byte: no overlong forms, no
// surrogates, nothing past U+10FFFF.
struct Lead {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

Lead leadOf(unsigned char c) {
  if (c < 0x80) return {1, 0, 0};
  if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  // E0 and ED have narrower ranges and must be tested before the general E1 to EF case, which
  // would otherwise take in ED and let surrogates through.
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

// `at` must lie inside the text: the first byte is read without a check.
Utf8Character utf8CharacterAt(std::string_view text, std::size_t at) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  const Lead lead = leadOf(first);
  if (lead.length <= 1) return Utf8Character{lead.length, first, false};
  // Keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. E2 82 AC
  // gives 0x2, then 0x82, then 0x20AC.
  std::uint32_t codePoint = first & (0x7Fu >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) {
    // Reached only when the bytes so far fit, so E2 82 at the end is cut off, while E2 41 is
    // malformed.
    if (at + i >= text.size()) return Utf8Character{0, 0, true};
    const unsigned char c = static_cast<unsigned char>(text[at + i]);
    const bool fits = i == 1 ? c >= lead.low && c <= lead.high : isContinuation(c);
    if (!fits) return Utf8Character{0, 0, false};
    codePoint = codePoint << 6 | (c & 0x3Fu);
  }
  return Utf8Character{lead.length, codePoint, false};
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = utf8CharacterAt(text, at);
    if (character.length == 0) return false;
    at += character.length;
  }
  return true;
}

std::string wholeCharacters(const std::string& text) {
  std::string whole;
  whole.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = utf8CharacterAt(text, at);
    if (character.cutOff) break;
    if (character.length == 0) {
      whole += kReplacement;
      // One byte only, so that a good character right after a broken lead byte is kept: E2 41
      // becomes U+FFFD and "A".
      ++at;
      continue;
    }
    whole.append(text, at, character.length);
    at += character.length;
  }
  return whole;
}

std::string htmlEscaped(const std::string& text) {
  const std::string whole = wholeCharacters(text);
  std::string escaped;
  escaped.reserve(whole.size());
  // Going byte by byte is enough: the bytes of a longer character are 0x80 or above and match none
  // of the cases.
  for (char c : whole) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

CutText cutText(const std::string& text, std::size_t count) {
  std::string whole = wholeCharacters(text);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < whole.size(); ++at) {
    if (isContinuation(static_cast<unsigned char>(whole[at]))) continue;
    // Here `at` is the first byte of the character one too many, so the cut falls between
    // characters: "abc" with a count of 2 gives "ab" and 1 left out.
    if (++characters > count) {
      const std::size_t leftOut = characterCount(whole.substr(at));
      whole.resize(at);
      return CutText{std::move(whole), leftOut};
    }
  }
  return CutText{std::move(whole), 0};
}

std::string shortened(const std::string& text, std::size_t count) {
  CutText cut = cutText(text, count);
  return cut.leftOut > 0 ? cut.text + "\u2026" : std::move(cut.text);
}

std::size_t characterCount(const std::string& text) {
  const std::string whole = wholeCharacters(text);
  return static_cast<std::size_t>(std::count_if(whole.begin(), whole.end(), [](char c) {
    return !isContinuation(static_cast<unsigned char>(c));
  }));
}
