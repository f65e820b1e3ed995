/*
 * Turns the table rows of a report into ReportLevels and holds the helpers for tick distances,
 * their wording and escaping. reportLevels reads a missing field as empty text and marks levels by
 * the report's merged prices, fill text and tick size, so these have to be set before the call.
 */
#include "hostsim/report_levels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hostsim {

namespace {

// Only a colour the page can show as it is; anything else would be markup.
std::string checkedColor(const std::string& text, const char* fallback) {
  if (text.size() != 7 || text[0] != '#') return fallback;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return fallback;
  }
  return text;
}

std::optional<double> numberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" is refused here; infinity and NaN
  // do parse and are refused by isfinite.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

const std::string& field(const std::vector<std::string>& row, NotesColumn column) {
  // Static, so that the returned reference outlives the call.
  static const std::string none;
  return column < row.size() ? row[column] : none;
}

}  // namespace

TickDistance tickDistance(double upper, double lower, float tickSize) {
  const double ticks = (upper - lower) / tickSize;
  // The tolerance grows with the distance, as rounding errors do: 2.0000005 ticks count as whole,
  // 2.52 do not.
  return TickDistance{ticks, std::fabs(ticks - std::round(ticks)) < 1e-6 * std::max(1.0, ticks)};
}

std::string ticksText(const TickDistance& distance) {
  char text[64];
  if (distance.whole) {
    std::snprintf(text, sizeof text, "%.0f tick%s", distance.ticks,
                  std::round(distance.ticks) == 1 ? "" : "s");
  } else {
    std::snprintf(text, sizeof text, "%.2f ticks", distance.ticks);
  }
  return text;
}

std::vector<ReportLevel> reportLevels(const RunReport& report) {
  std::vector<ReportLevel> levels;
  if (!report.table) return levels;
  for (const std::vector<std::string>& row : report.table->rows) {
    ReportLevel level;
    level.row = levels.size() + 1;
    level.price = field(row, kPriceColumn);
    level.value = numberOf(level.price);
    level.note = field(row, kNoteColumn);
    level.foreground = checkedColor(field(row, kForegroundColumn), "#ffffff");
    level.background = checkedColor(field(row, kBackgroundColumn), "#000000");
    level.alignment = field(row, kAlignmentColumn);
    // Compared as text, so "100.0" does not match a merged "100.00".
    level.merged = report.mergedPrices.count(level.price) != 0;
    level.fill = report.isFillNote(level.note);
    // The distance from zero tells whether a price is on the grid: 10.1 at a tick size of 0.25 is
    // 40.4 ticks, so it is off. A price that is no number is not marked.
    level.offGrid = level.value && !tickDistance(*level.value, 0, report.tickSize).whole;
    levels.push_back(std::move(level));
  }
  return levels;
}

std::string htmlEscaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace hostsim
