#pragma once
// A text as a C string literal would spell it, so that test names built from
// parameters stay plain ASCII: ctest lists them, logs hold them, grep reads them.

#include <cstdio>
#include <string>
#include <string_view>

namespace eqtest {

inline std::string printableText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += c;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
  }
  return out;
}

}  // namespace eqtest
