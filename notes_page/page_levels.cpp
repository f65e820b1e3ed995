/*
 * Turns the fields of a row into the level that the page shows, and puts levels and tick distances
 * into words. pageLevel parses the price first, since the grid check needs its number, and checks
 * the colours before it takes their contrast.
 */
#include "notes_page/page_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "notes_page/notes_csv.h"

namespace {

// Only a colour the page can show as it is; anything else would be markup.
std::string checkedColor(const std::string& text, const char* fallback) {
  // Short forms such as "#fff" and colour names get the fallback too.
  if (text.size() != 7 || text[0] != '#') return fallback;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return fallback;
  }
  return text;
}

const std::string& field(const std::vector<std::string>& row, NotesColumn column) {
  // Static, so that the returned reference stays valid after the call; a row with too few fields
  // reads as empty texts.
  static const std::string none;
  return column < row.size() ? row[column] : none;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> priceValue(const std::string& text) {
  std::size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  for (bool point = false; at < text.size(); ++at) {
    if (isDigit(text[at])) {
      ++digits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // ".5" and "5." pass, while "-" and "." have no digit and end here.
  if (digits == 0) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  // A long enough row of digits overflows to infinity.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Merged, fill, importProblem and source keep their defaults here; they are the caller's to set.
PageLevel pageLevel(std::size_t row, const std::vector<std::string>& fields,
                    std::optional<float> tickSize) {
  PageLevel level;
  level.row = row;
  level.price = field(fields, kPriceColumn);
  level.value = priceValue(level.price);
  level.note = field(fields, kNoteColumn);
  level.foreground = checkedColor(field(fields, kForegroundColumn), "#ffffff");
  level.background = checkedColor(field(fields, kBackgroundColumn), "#000000");
  level.alignment = field(fields, kAlignmentColumn);
  level.contrast = contrastRatio(level.foreground, level.background);
  // Without a price or a tick size the level does not count as off the grid.
  if (level.value && tickSize) {
    const TickDistance distance = tickDistance(*level.value, 0, *tickSize);
    level.offGrid = distance.measurable && !distance.whole;
  }
  return level;
}

TickDistance tickDistance(double upper, double lower, float tickSize) {
  // A tick size of zero gives infinity or NaN, which the next check finds not measurable.
  const double ticks = (upper - lower) / tickSize;
  // Past 2^53 a double no longer holds every whole number.
  const bool measurable = std::isfinite(ticks) && std::fabs(ticks) < 9007199254740992.0;
  // The tolerance grows with the distance because a float tick size is inexact: 5254.1 over 0.1f
  // is about 52540.9992, off by 0.0008 where 0.05 is allowed.
  const bool whole =
      measurable && std::fabs(ticks - std::round(ticks)) < 1e-6 * std::max(1.0, std::fabs(ticks));
  return TickDistance{ticks, whole, measurable};
}

std::string ticksText(const TickDistance& distance) {
  char text[64];
  if (!distance.measurable) {
    std::snprintf(text, sizeof text, "more ticks than can be counted");
  } else if (distance.whole) {
    std::snprintf(text, sizeof text, "%.0f tick%s", distance.ticks,
                  std::round(distance.ticks) == 1 ? "" : "s");
  } else {
    std::snprintf(text, sizeof text, "%.2f ticks", distance.ticks);
  }
  return text;
}

// Plain text, which writeRow escapes for its tooltip.
std::string levelSummary(const PageLevel& level) {
  std::string summary = "row " + std::to_string(level.row) + " \u00B7 " + level.price + " \u00B7 " +
                        level.note + " \u00B7 " + level.foreground + " on " + level.background;
  if (level.lowContrast()) summary += " \u00B7 low contrast " + contrastText(level.contrast) + ":1";
  if (!level.source.empty()) summary += " \u00B7 from " + level.source;
  return summary;
}
