/*
 * Builds wider values from single bytes, so an input that ends midway through one is completed
 * with zeros.
 */
#include "input_reader.h"

#include <cstring>

std::uint32_t InputReader::word() {
  std::uint32_t value = 0;
  for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(byte()) << shift;
  return value;
}

float InputReader::real() {
  const std::uint32_t bits = word();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string InputReader::text(std::size_t maxLength, bool withoutSlash) {
  const std::size_t length = (byte() | static_cast<std::size_t>(byte()) << 8) % (maxLength + 1);
  std::string text;
  text.reserve(length);
  // The length is not cut to the bytes left: past the end each character becomes '\1'.
  for (std::size_t i = 0; i < length; ++i) {
    char c = static_cast<char>(byte());
    if (c == '\0') c = '\1';
    if (withoutSlash && c == '/') c = '\\';
    text += c;
  }
  return text;
}
