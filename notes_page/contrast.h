#pragma once
// How well a note's text reads on its background: the contrast ratio of two
// colours as WCAG 2 defines it, from 1 (the same colour) to 21 (black on white).

#include <string>

// Text below this ratio is hard to read (WCAG 2, level AA).
constexpr double kReadableContrast = 4.5;

// Of two checked colours "#rrggbb".
double contrastRatio(const std::string& foreground, const std::string& background);

// "1.07", the ratio as the page and the viewer print it: two decimals, cut
// rather than rounded, so that 4.499 never reads as 4.50.
std::string contrastText(double ratio);
