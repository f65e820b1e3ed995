#pragma once
// The rows of a notes file as the page shows them: each level with its price
// read as a number, its colours checked, and what is notable about it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "notes_page/contrast.h"

struct PageLevel {
  std::size_t row = 0;  // 1 for the first row after the header
  std::string price;    // as the file writes it
  std::optional<double> value;  // none when the text is not a finite number
  std::string note;
  std::string foreground;  // "#rrggbb", checked
  std::string background;
  std::string alignment;
  double contrast = 21;  // of the note's text on its background
  bool merged = false;   // more than one level reached its price
  bool fill = false;     // a single-print fill level
  bool offGrid = false;  // its price is not a whole number of ticks
  bool importProblem = false;  // something in the row keeps it from importing
  std::string source;    // where the level came from, when that is known

  bool lowContrast() const { return contrast < kReadableContrast; }
};

// The price text as a number: digits with an optional sign and decimal
// point, nothing else (no blanks, exponents or hexadecimal); none when it is
// no such number or too large for a double.
std::optional<double> priceValue(const std::string& text);

// Row `row` of the file from its fields, in UTF-8; `tickSize` decides what
// is off the grid.
PageLevel pageLevel(std::size_t row, const std::vector<std::string>& fields,
                    std::optional<float> tickSize);

// Ticks from `lower` up to `upper`, and whether that is a whole number. Not
// measurable when the doubles cannot count them.
struct TickDistance {
  double ticks;
  bool whole;
  bool measurable;
};
TickDistance tickDistance(double upper, double lower, float tickSize);

// "2 ticks", "2.52 ticks".
std::string ticksText(const TickDistance& distance);

// "row 5 · 5254.75 · Prior Day POC · #ffffff on #8000ff", and where it came from.
std::string levelSummary(const PageLevel& level);
