#pragma once
// The rows of a notes file as the page shows them: each level with its price
// read as a decimal, its colours checked, and what is notable about it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "notes_page/contrast.h"
#include "notes_columns/notes_columns.h"
#include "notes_reader/decimal_price.h"

// How a level differs from the same price in the file compared with.
enum class LevelChange { kNone, kAdded, kChanged, kGone };

struct PageLevel {
  std::size_t row = 0;  // 1 for the first row after the header
  std::string symbol;
  std::string price;            // as the file writes it
  std::optional<double> value;  // when the text is a plain decimal the ladder can draw
  std::string note;
  std::string foreground;  // "#rrggbb", checked
  std::string background;
  std::string alignment;
  bool colorReplaced = false;  // a colour of the file was a text other than "#rrggbb"
  double contrast = 21;  // of the note's text on its background
  bool merged = false;   // more than one level reached its price
  bool fill = false;     // a single-print fill level
  bool offGrid = false;  // its price is not a whole number of ticks
  bool importProblem = false;  // something in the row may keep its note from being placed
  bool differs = false;        // it differs from what the study writes
  std::uint32_t findings = 0;  // bit i: the page's finding i concerns the row
  std::string source;          // where the level came from, when that is known
  LevelChange change = LevelChange::kNone;

  bool lowContrast() const { return contrast < kReadableContrast; }
};

using ShownFields = std::array<std::string, kShownColumns>;

// Row `row` of the file from its fields, in UTF-8; `tickSize` decides what
// is off the grid, `decimalComma` whether "5258,50" is a price.
PageLevel pageLevel(std::size_t row, ShownFields fields, std::optional<float> tickSize,
                    bool decimalComma = false);

// The same with the price already read from the price field.
PageLevel pageLevel(std::size_t row, ShownFields fields, const DecimalPrice& price,
                    std::optional<float> tickSize);

// True for "#rrggbb" in hexadecimal digits, the only colours a row shows as they are.
bool isColorText(const std::string& text);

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

// "row 5 · 5254.75 · Prior Day POC · #ffffff on #8000ff", and where it came
// from; each text shortened to `longest` characters.
std::string levelSummary(const PageLevel& level, std::size_t longest);
