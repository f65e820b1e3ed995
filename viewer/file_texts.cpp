/*
 * Decides once per file how its bytes are to be read, then converts single texts by that decision.
 * The constructor looks at the whole file, because one text alone may be valid UTF-8 by chance.
 * Where the file is not UTF-8, the build's platform picks the conversion.
 */
#include "viewer/file_texts.h"

#include <algorithm>

#include "notes_page/page_text.h"
#include "tools_platform/text_code_page.h"

namespace viewer {

namespace {

// Bytes 0x80 to 0x9F; 0 where the code page assigns nothing.
const char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes up to three bytes, enough for values up to U+FFFF, the largest that its caller passes.
// U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A byte-order mark is no text: it is named on its own.
std::string_view withoutByteOrderMark(std::string_view bytes) {
  // A file shorter than three bytes compares unequal and is kept as it is.
  return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
}

}  // namespace

FileTexts::FileTexts(const std::string& fileBytes) {
  const std::string_view texts = withoutByteOrderMark(fileBytes);
  ascii_ = isAscii(texts);
  utf8_ = ascii_ || isValidUtf8(texts);
}

std::string FileTexts::operator()(std::string_view text) const {
  // ASCII bytes mean the same in both readings, so such a text needs no conversion even in an ANSI
  // file.
  if (ascii_ || utf8_ || isAscii(text)) return std::string(text);
#if defined(_WIN32)
  return platform::fromAnsiCodePage(std::string(text));
#else
  return utf8FromWindows1252(text);
#endif
}

std::string utf8FromWindows1252(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (char byte : text) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c >= 0x80 && c < 0xA0) {
      const char16_t mapped = kHighControls[c - 0x80];
      appendUtf8(utf8, mapped != 0 ? mapped : 0xFFFD);
    } else {
      // Outside 0x80 to 0x9F a Windows-1252 byte equals its code point: 0xF6 is U+00F6.
      appendUtf8(utf8, c);
    }
  }
  return utf8;
}

}  // namespace viewer
