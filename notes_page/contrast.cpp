/*
 * Computes the contrast ratio of two "#rrggbb" colours from their luminances and prints it cut to
 * two decimals.
 */
#include "notes_page/contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double channel(const std::string& color, std::size_t at) {
  // "80" gives 128 / 255 = 0.502, which the power curve turns into about 0.216.
  const double value = static_cast<double>(std::strtol(color.substr(at, 2).c_str(), nullptr, 16)) / 255.0;
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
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
