/*
 * Turns report levels into one SVG text. priceLadderSvg sorts the levels that have a number from
 * high to low, fits a Scale to them, spreads their labels and draws grid and marks; levels without
 * a number follow underneath. The sort has to come first, as scaleOf, layOutLabels and the gap to
 * the next level read the vector as highest first. Placed points into the caller's levels, which
 * must stay in place while it is used.
 */
#include "hostsim/price_ladder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace hostsim {

namespace {

// Layout in SVG units; the x positions run from the axis over the tick marks and price texts to
// the note chips.
constexpr double kTop = 44;
constexpr double kRowHeight = 24;
constexpr double kAxisX = 92;
constexpr double kMarkEnd = kAxisX + 18;
constexpr double kPriceX = 200;
constexpr double kChipX = kPriceX + 78;
constexpr double kCharWidth = 8.3;  // of the bold note text
constexpr std::size_t kShownChars = 44;

// A level with where the ladder puts it.
struct Placed {
  const ReportLevel* level;
  double y = 0;       // of its price on the axis
  double labelY = 0;  // of its label, pushed apart from its neighbours
};

struct Scale {
  double high = 0;
  double low = 0;
  double height = 0;
  // SVG counts y downwards, so the high price lands on kTop and the low one on kTop + height. The
  // two must differ, or this divides by zero; scaleOf widens a narrow range for that reason.
  double y(double price) const { return kTop + (high - price) / (high - low) * height; }
};

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// At most `count` characters (not bytes) of the text, "…" after a cut.
std::string shortened(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A UTF-8 continuation byte has the form 10xxxxxx; another byte starts a character, so the cut
    // falls between characters.
    const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    if (starts && ++characters > count) return text.substr(0, at) + "\u2026";
  }
  return text;
}

std::size_t characterCount(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// "4500.25" gives 2 and "4500" gives 0; the grid labels take as many as the highest price shows.
std::size_t decimalsOf(const std::string& price) {
  const std::size_t dot = price.find('.');
  return dot == std::string::npos ? 0 : price.size() - dot - 1;
}

Scale scaleOf(const std::vector<Placed>& placed, float tickSize) {
  Scale scale;
  scale.high = placed.front().level->value.value();
  scale.low = placed.back().level->value.value();
  // A range below 8 ticks, as with a single level, is widened around its middle: at a tick size of
  // 0.25 a lone 100 gets an axis from 99 to 101.
  if (scale.high - scale.low < tickSize * 8.0) {
    const double middle = (scale.high + scale.low) / 2;
    scale.high = middle + tickSize * 4.0;
    scale.low = middle - tickSize * 4.0;
  }
  const double ticks = (scale.high - scale.low) / tickSize;
  const double fitsLabels = std::max(240.0, static_cast<double>(placed.size()) * kRowHeight);
  // Six units a tick within bounds: 20 ticks with 3 levels give 240 instead of 120, and 100 ticks
  // with 15 levels give 15 * 24 = 360 instead of 600. The upper bound is at least 240, as clamp
  // needs.
  scale.height = std::clamp(ticks * 6.0, 240.0, fitsLabels);
  return scale;
}

// Labels as near their price as the ones above leave room for, then pulled
// back up where they would run past the bottom.
void layOutLabels(std::vector<Placed>& placed, const Scale& scale) {
  double next = kTop;
  for (Placed& p : placed) {
    p.y = scale.y(p.level->value.value());
    p.labelY = std::max(p.y, next);
    next = p.labelY + kRowHeight;
  }
  // Leaves at least one row per label below kTop, so the upward pass cannot push the first label
  // above kTop. With a height of 240 the bottom is 284: two lowest levels both at 284 first get
  // labels at 284 and 308, then end at 260 and 284. The vector must not be empty, as size() - 1
  // would wrap.
  const double bottom = std::max(kTop + scale.height,
                                 kTop + static_cast<double>(placed.size() - 1) * kRowHeight);
  double limit = bottom;
  for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
    p->labelY = std::min(p->labelY, limit);
    limit = p->labelY - kRowHeight;
  }
}

// A step of whole ticks that leaves some 40 pixels between grid lines.
double gridStep(const Scale& scale, float tickSize) {
  // Tries 1, 2, 5, 10, 20, 50 ticks and so on until the step is wide enough: a range of 100 over
  // 400 units wants 10, so a tick size of 0.25 passes 0.25, 0.5, 1.25, 2.5 and 5 and stops at
  // 12.5.
  const double wanted = 40.0 * (scale.high - scale.low) / scale.height;
  for (double power = 1; power < 1e12; power *= 10) {
    for (double factor : {1.0, 2.0, 5.0}) {
      if (tickSize * factor * power >= wanted) return tickSize * factor * power;
    }
  }
  return scale.high - scale.low;
}

// Grid lines span the axis only: the labels beside it keep their own rows.
void drawGrid(std::ostream& svg, const Scale& scale, float tickSize, std::size_t decimals) {
  const double step = gridStep(scale, tickSize);
  // Starts at the first multiple of the step within the range; the tiny allowance keeps the top
  // line when the repeated addition has drifted just above the high price.
  for (double price = std::ceil(scale.low / step) * step; price <= scale.high + step * 1e-9;
       price += step) {
    const double y = scale.y(price);
    char label[64];
    std::snprintf(label, sizeof label, "%.*f", static_cast<int>(decimals), price);
    svg << "<line class=\"grid\" x1=\"" << kAxisX - 4 << "\" x2=\"" << kMarkEnd + 6 << "\" y1=\""
        << number(y) << "\" y2=\"" << number(y) << "\"/><text class=\"scale\" x=\"" << kAxisX - 10
        << "\" y=\"" << number(y + 4) << "\">" << label << "</text>";
  }
  svg << "<line class=\"axis\" x1=\"" << kAxisX << "\" x2=\"" << kAxisX << "\" y1=\"" << kTop - 8
      << "\" y2=\"" << number(kTop + scale.height + 8) << "\"/>";
}

std::string kindOf(const ReportLevel& level) {
  std::string kind = level.merged ? " merged" : "";
  if (level.fill) kind += " fill";
  if (level.offGrid) kind += " offgrid";
  return kind;
}

void drawTags(std::ostream& svg, const ReportLevel& level, double x, double y) {
  const struct {
    bool shown;
    const char* text;
    const char* style;
  } tags[] = {{level.merged, "merged", "tag"},
              {level.fill, "fill", "tag"},
              {level.offGrid, "off grid", "tag warn"}};
  for (const auto& tag : tags) {
    if (!tag.shown) continue;
    svg << "<text class=\"" << tag.style << "\" x=\"" << number(x) << "\" y=\"" << number(y + 4)
        << "\">" << tag.text << "</text>";
    // Text is not measured here, so the advance is an estimate: "merged" moves the next tag by 14
    // + 6 * 6.5 = 53.
    x += 14 + 6.5 * static_cast<double>(std::char_traits<char>::length(tag.text));
  }
}

// Where the columns right of the notes start.
struct Columns {
  double chipWidth;
  double gapX;
};

// Later SVG elements paint over earlier ones, so the chip is written before its note. A null below
// leaves out the distance; otherwise both levels must have a value, as both are dereferenced.
void drawMark(std::ostream& svg, const Placed& p, const Placed* below, float tickSize,
              const Columns& columns) {
  const ReportLevel& level = *p.level;
  const std::string color = level.background;
  const std::string shown = shortened(level.note, kShownChars);
  const double chipWidth = columns.chipWidth;
  const double midX = (kMarkEnd + kPriceX) / 2;
  svg << "<g class=\"mark" << kindOf(level) << "\" data-price=\"" << htmlEscaped(level.price)
      << "\" data-row=\"" << level.row << "\"><title>" << htmlEscaped(level.price) << "  "
      << htmlEscaped(level.note) << " (row " << level.row << ")</title>"
      << "<line class=\"tick\" x1=\"" << kAxisX - 6 << "\" x2=\"" << kMarkEnd << "\" y1=\""
      << number(p.y) << "\" y2=\"" << number(p.y) << "\" stroke=\"" << color << "\"/>"
      << "<path class=\"leader\" d=\"M" << kMarkEnd << " " << number(p.y) << " C" << midX << " "
      << number(p.y) << " " << midX << " " << number(p.labelY) << " " << kPriceX - 8 << " "
      << number(p.labelY) << "\" stroke=\"" << color << "\"/>"
      << "<text class=\"price\" x=\"" << kPriceX << "\" y=\"" << number(p.labelY + 4) << "\">"
      << htmlEscaped(level.price) << "</text>"
      << "<rect class=\"chip\" x=\"" << kChipX << "\" y=\"" << number(p.labelY - 10)
      << "\" width=\"" << number(chipWidth) << "\" height=\"20\" rx=\"4\" fill=\"" << color
      << "\"/><text class=\"note\" x=\"" << kChipX + 8 << "\" y=\"" << number(p.labelY + 4)
      << "\" fill=\"" << level.foreground << "\">" << htmlEscaped(shown) << "</text>";
  drawTags(svg, level, kChipX + chipWidth + 10, p.labelY);
  if (below != nullptr) {
    const TickDistance distance = tickDistance(*level.value, *below->level->value, tickSize);
    svg << "<text class=\"gap" << (distance.whole ? "" : " warn") << "\" x=\"" << number(columns.gapX)
        << "\" y=\"" << number(p.labelY + 4) << "\">\u25BE " << ticksText(distance) << "</text>";
  }
  svg << "</g>";
}

std::vector<Placed> sortedByPrice(const std::vector<ReportLevel>& levels) {
  std::vector<Placed> placed;
  for (const ReportLevel& level : levels) {
    if (level.value) placed.push_back(Placed{&level});
  }
  // Stable, so that levels at the same price keep their file order.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return *a.level->value > *b.level->value;
  });
  return placed;
}

// Measures the shortened notes, so that the chips share one width; four characters are the least,
// which leaves empty notes a chip of 18 + 4 * 8.3 = 51.2.
double widestChip(const std::vector<ReportLevel>& levels) {
  std::size_t widest = 0;
  for (const ReportLevel& level : levels) {
    widest = std::max(widest, characterCount(shortened(level.note, kShownChars)));
  }
  return 18 + kCharWidth * static_cast<double>(std::max<std::size_t>(widest, 4));
}

// Levels whose price is no number get a row below the axis.
void drawUnplaced(std::ostream& svg, const std::vector<ReportLevel>& levels, const Columns& columns,
                  double& y) {
  for (const ReportLevel& level : levels) {
    if (level.value) continue;
    // Equal y values make the leader flat, and as nothing is given below, the tick size of 1 has
    // no effect.
    Placed p{&level, y, y};
    drawMark(svg, p, nullptr, 1.0f, columns);
    y += kRowHeight;
  }
}

}  // namespace

std::string priceLadderSvg(const std::vector<ReportLevel>& levels, float tickSize) {
  std::vector<Placed> placed = sortedByPrice(levels);
  const Columns columns{widestChip(levels), kChipX + widestChip(levels) + 130};
  const double width = columns.gapX + 190;
  std::ostringstream body;
  // Serves twice: as the y of the first unplaced row and, once drawUnplaced has moved it on, as
  // the height of the picture. The body has its own stream because the opening svg element needs
  // that final height.
  double height = kTop + 40;
  if (!placed.empty()) {
    const Scale scale = scaleOf(placed, tickSize);
    layOutLabels(placed, scale);
    drawGrid(body, scale, tickSize, decimalsOf(placed.front().level->price));
    for (std::size_t i = 0; i < placed.size(); ++i) {
      drawMark(body, placed[i], i + 1 < placed.size() ? &placed[i + 1] : nullptr, tickSize,
               columns);
    }
    height = std::max(kTop + scale.height, placed.back().labelY) + 30;
  }
  drawUnplaced(body, levels, columns, height);
  std::ostringstream svg;
  svg << "<svg class=\"ladder\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width)
      << "\" height=\"" << number(height + 10) << "\" viewBox=\"0 0 " << number(width) << " "
      << number(height + 10) << "\" role=\"img\" aria-label=\"price ladder\">"
      << "<text class=\"head\" x=\"" << kAxisX - 10 << "\" y=\"18\">price</text>"
      << "<text class=\"head left\" x=\"" << kPriceX << "\" y=\"18\">level</text>"
      << "<text class=\"head left\" x=\"" << number(columns.gapX)
      << "\" y=\"18\">to the next below</text>"
      << body.str() << "</svg>";
  return svg.str();
}

}  // namespace hostsim
