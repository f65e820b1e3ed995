#pragma once
// The rows of an export as the HTML report shows them: each level with its
// price read as a number, and what kind of level it is.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/run_report.h"

namespace hostsim {

struct ReportLevel {
  std::size_t row = 0;  // 1 for the first row after the header
  std::string price;    // as the file writes it
  std::optional<double> value;  // none when the text is not a finite number
  std::string note;
  std::string foreground;  // "#rrggbb", checked
  std::string background;
  std::string alignment;
  bool merged = false;   // more than one level reached its price
  bool fill = false;     // its note is the single-print fill text
  bool offGrid = false;  // its price is not a whole number of ticks
};

// In file order.
std::vector<ReportLevel> reportLevels(const RunReport& report);

// Ticks from `lower` up to `upper`, and whether that is a whole number.
struct TickDistance {
  double ticks;
  bool whole;
};
TickDistance tickDistance(double upper, double lower, float tickSize);

// "2 ticks", "2.52 ticks".
std::string ticksText(const TickDistance& distance);

// Text for HTML and SVG content and attribute values.
std::string htmlEscaped(const std::string& text);

}  // namespace hostsim
