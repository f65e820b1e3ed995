/*
 * Turns one row's fields into a PageLevel and puts levels and tick distances into words. The
 * fields are moved into the level, a colour that is not "#rrggbb" gives way to a fallback, and the
 * contrast is then taken from the colours as shown. One tick calculation decides here what is off
 * the grid and also measures the gaps on the ladder.
 */
#include "notes_page/page_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "notes_page/page_text.h"
#include "notes_reader/decimal_price.h"

namespace {

// Only a colour the page can show as it is; anything else would be markup.
std::string checkedColor(std::string&& text, const char* fallback, bool& replaced) {
  if (isColorText(text)) return std::move(text);
  // Both colours of a row share this flag, so a good background must not clear what a bad
  // foreground set. An empty text takes the fallback without raising it.
  replaced = replaced || !text.empty();
  return fallback;
}

}  // namespace

bool isColorText(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

PageLevel pageLevel(std::size_t row, ShownFields fields, std::optional<float> tickSize,
                    bool decimalComma) {
  // Read before the next line moves the fields away.
  const DecimalPrice price = decimalPrice(fields[kPriceColumn], decimalComma);
  return pageLevel(row, std::move(fields), price, tickSize);
}

PageLevel pageLevel(std::size_t row, ShownFields fields, const DecimalPrice& price,
                    std::optional<float> tickSize) {
  PageLevel level;
  level.row = row;
  level.symbol = std::move(fields[kSymbolColumn]);
  level.price = std::move(fields[kPriceColumn]);
  if (price.isPrice()) level.value = price.value;
  level.note = std::move(fields[kNoteColumn]);
  level.foreground = checkedColor(std::move(fields[kForegroundColumn]), "#ffffff", level.colorReplaced);
  level.background = checkedColor(std::move(fields[kBackgroundColumn]), "#000000", level.colorReplaced);
  level.alignment = std::move(fields[kAlignmentColumn]);
  level.contrast = contrastRatio(level.foreground, level.background);
  if (level.value && tickSize) {
    // Measured from zero: 5254.75 at a tick of 0.25 is 21019 ticks, a whole number, so on the
    // grid. A price too large to measure is not flagged.
    const TickDistance distance = tickDistance(*level.value, 0, *tickSize);
    level.offGrid = distance.measurable && !distance.whole;
  }
  return level;
}

TickDistance tickDistance(double upper, double lower, float tickSize) {
  const double ticks = (upper - lower) / tickSize;
  // Past 2^53 a double no longer holds every whole number.
  const bool measurable = std::isfinite(ticks) && std::fabs(ticks) < 9007199254740992.0;
  // The tolerance grows with the count because the tick size is a float: 5258.5 at 0.1f comes to
  // about 52584.9992 ticks, which must still pass as 52585.
  const bool whole =
      measurable && std::fabs(ticks - std::round(ticks)) < 1e-6 * std::max(1.0, std::fabs(ticks));
  return TickDistance{ticks, whole, measurable};
}

std::string ticksText(const TickDistance& distance) {
  char text[64];
  if (!distance.measurable) {
    std::snprintf(text, sizeof text, "more ticks than can be counted");
  } else if (distance.whole) {
    // A whole distance may lie a hair off 1, so it is rounded before the singular is chosen.
    std::snprintf(text, sizeof text, "%.0f tick%s", distance.ticks,
                  std::round(distance.ticks) == 1 ? "" : "s");
  } else {
    std::snprintf(text, sizeof text, "%.2f ticks", distance.ticks);
  }
  return text;
}

std::string levelSummary(const PageLevel& level, std::size_t longest) {
  std::string summary = "row " + std::to_string(level.row) + " \u00B7 " +
                        shortened(level.price, longest) + " \u00B7 " +
                        shortened(level.note, longest) + " \u00B7 " + level.foreground + " on " +
                        level.background;
  if (level.lowContrast()) summary += " \u00B7 low contrast " + contrastText(level.contrast) + ":1";
  if (!level.source.empty()) summary += " \u00B7 from " + shortened(level.source, 2 * longest);
  return summary;
}
