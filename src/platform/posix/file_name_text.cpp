#include "platform/file_name_text.h"

#include <cstddef>

namespace platform {

namespace {

// The bytes of the UTF-8 character that `lead` begins; 0 for a byte that
// begins none (a continuation byte, C0, C1, F5 and above).
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 0;
}

}  // namespace

// Overlong forms, surrogates and code points beyond U+10FFFF are no characters.
std::optional<char32_t> singleCharacter(std::string_view bytes) noexcept {
  constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (bytes.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = utf8Length(lead);
  if (length == 0 || length != bytes.size()) return std::nullopt;
  char32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    character = character << 6 | (next & 0x3F);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  if (character < kSmallestOfLength[length] || surrogate || character > 0x10FFFF) {
    return std::nullopt;
  }
  return character;
}

bool sameFileName(std::string_view a, std::string_view b) noexcept { return a == b; }

}  // namespace platform
