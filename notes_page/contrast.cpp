#include "notes_page/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The linear light of each 8-bit channel value, computed once: a file of a
// million rows asks for it six million times.
const std::array<double, 256>& linearChannels() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> linear{};
    for (std::size_t i = 0; i < linear.size(); ++i) {
      const double value = static_cast<double>(i) / 255.0;
      linear[i] = value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }
    return linear;
  }();
  return table;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

double channel(const std::string& color, std::size_t at) {
  return linearChannels()[static_cast<std::size_t>(hexDigit(color[at]) * 16 + hexDigit(color[at + 1]))];
}

double luminance(const std::string& color) {
  return 0.2126 * channel(color, 1) + 0.7152 * channel(color, 3) + 0.0722 * channel(color, 5);
}

}  // namespace

double contrastRatio(const std::string& foreground, const std::string& background) {
  const double a = luminance(foreground);
  const double b = luminance(background);
  // The lighter colour goes on top, so swapping the arguments changes nothing; black and white
  // give 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string contrastText(double ratio) {
  char text[16];
  // The small term keeps 21 from reading 20.99 where x87 registers leave it a hair below.
  std::snprintf(text, sizeof text, "%.2f", std::floor(ratio * 100 + 1e-7) / 100);
  return text;
}
