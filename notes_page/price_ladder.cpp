/*
 * Draws the levels that have a price as an SVG ladder, highest at the top. Levels become items,
 * either single marks or bands of several rows; overlapping bands are joined and long lists
 * grouped before anything is measured. The items then fix the column widths and the price scale,
 * labels are pushed apart to keep their rows, and the grid and the items are written to a stream.
 * Items point into the caller's levels, which must stay in place until the drawing is done. Later
 * steps rely on the items being sorted highest first.
 */
#include "notes_page/price_ladder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <new>
#include <sstream>

#include "notes_page/fill_bands.h"
#include "notes_page/page_text.h"

namespace {

constexpr double kTop = 44;
// Room for a label's chip, 20 pixels high, and 4 pixels to the next one.
constexpr double kRowHeight = 24;
constexpr double kAxisX = 92;
constexpr double kMarkEnd = kAxisX + 18;
constexpr double kPriceX = 200;
constexpr double kChipX = kPriceX + 78;
// Text cannot be measured here, so column widths are estimated from character counts with these
// two averages.
constexpr double kCharWidth = 8.3;     // of the bold note text
constexpr double kTagCharWidth = 6.5;  // of a tag
constexpr std::size_t kShownChars = 44;
constexpr double kGridSpacing = 40;    // pixels between grid lines, at least
constexpr double kMaxGridLines = 200;
// Together with the 309 digits the largest double can have before its point, this keeps a price
// well inside the 512 bytes of priceText.
constexpr int kMaxDecimals = 12;
// Past this many marks and bands, neighbours are drawn as one band: the
// ladder of any file stays some 1,500 pixels tall.
constexpr std::size_t kMostItems = 60;

// One mark, or one band of levels, where the ladder puts it.
struct Item {
  const PageLevel* level;             // the mark's level, or the band's first row
  const PageLevel* highest = nullptr;  // of a band, the rows of its highest and lowest price
  const PageLevel* lowest = nullptr;
  std::size_t count = 1;     // rows drawn by this item
  bool fillRun = false;      // a band of one note's fill levels, rather than of neighbours
  std::size_t problems = 0;  // rows in it with an import problem
  std::size_t lowContrast = 0;
  // Indexed by the value of LevelChange, so its size must follow that enum. Slot 0 counts the rows
  // without a change.
  std::array<std::size_t, 4> changes{};  // rows in it by LevelChange
  double high = 0;  // prices it spans
  double low = 0;
  double y = 0;       // of its high price on the axis
  double yLow = 0;    // of its low price
  double labelY = 0;  // of its label, pushed apart from its neighbours

  bool isBand() const { return highest != nullptr; }
};

// Prices on the axis. A span the doubles cannot step through (all prices
// alike, or a widening that rounds away) puts every price in the middle.
struct Scale {
  double high = 0;
  double low = 0;
  double height = 0;
  // Written as a negation so that a NaN also counts as flat instead of reaching the division in
  // y().
  bool flat() const { return !(high > low); }
  // In halves, so that no difference of two finite prices overflows.
  double y(double price) const {
    if (flat()) return kTop + height / 2;
    // With high 5260, low 5250 and a height of 240, the price 5255 lands at 44 + 2.5 / 5 * 240 =
    // 164.
    return kTop + (high / 2 - price / 2) / (high / 2 - low / 2) * height;
  }
};

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string priceText(double price, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, price);
  return text;
}

int decimalsOf(const std::string& price) {
  // A comma counts as the decimal sign too: "5258,50" has 2 decimals.
  const std::size_t dot = price.find_first_of(".,");
  if (dot == std::string::npos) return 0;
  return static_cast<int>(std::min<std::size_t>(price.size() - dot - 1, kMaxDecimals));
}

Scale scaleOf(const std::vector<Item>& items, std::optional<float> tickSize) {
  Scale scale;
  // The items must not be empty. They come highest first, so the first one holds the top of the
  // scale.
  scale.high = items.front().high;
  scale.low = items.front().low;
  for (const Item& item : items) scale.low = std::min(scale.low, item.low);
  // One label row for each item, so 60 items need 1440 pixels. The floor of 240 also keeps the
  // bounds of the clamp below in order.
  const double fitsLabels = std::max(240.0, static_cast<double>(items.size()) * kRowHeight);
  scale.height = fitsLabels;
  if (!tickSize) return scale;
  // A span under 8 ticks is widened to 8 around its middle, so a lone level at 5250 with a tick of
  // 0.25 gets an axis from 5249 to 5251. If the tick is too small to move such a price, the scale
  // stays flat and y() copes with it.
  if (scale.high - scale.low < *tickSize * 8.0) {
    const double middle = scale.high / 2 + scale.low / 2;
    scale.high = middle + *tickSize * 4.0;
    scale.low = middle - *tickSize * 4.0;
  }
  const TickDistance span = tickDistance(scale.high, scale.low, *tickSize);
  // Six pixels a tick, within the bounds: 20 items allow 480 pixels, so 60 ticks take 360 and 100
  // ticks take 480. An unmeasurable span keeps the height its labels need.
  if (span.measurable) scale.height = std::clamp(span.ticks * 6.0, 240.0, fitsLabels);
  return scale;
}

// Labels as near their price as the ones above leave room for, then pulled
// back up where they would run past the bottom.
void layOutLabels(std::vector<Item>& items, const Scale& scale) {
  double next = kTop;
  for (Item& item : items) {
    item.y = scale.y(item.high);
    item.yLow = scale.y(item.low);
    // A label aims at the middle of its item but starts no higher than one row below the previous
    // label: items at 100 and 106 get labels at 100 and 124.
    item.labelY = std::max((item.y + item.yLow) / 2, next);
    next = item.labelY + kRowHeight;
  }
  // Never less than the room for one row per item, so pulling labels up from here cannot push the
  // first one above kTop.
  const double bottom = std::max(kTop + scale.height,
                                 kTop + static_cast<double>(items.size() - 1) * kRowHeight);
  double limit = bottom;
  // From the last label upwards, each one gives way only as far as the one below it requires,
  // which keeps the row distance made by the first pass.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    item->labelY = std::min(item->labelY, limit);
    limit = item->labelY - kRowHeight;
  }
}

// 1, 2 or 5 times a power of ten, at least `ratio`.
double roundStep(double ratio) {
  // Needs a finite ratio above zero, which gridStep checks first. A ratio of 3.2 gives 5; 0.07
  // passes 0.01, 0.02 and 0.05 and ends at 0.1.
  const double power = std::pow(10.0, std::floor(std::log10(ratio)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= ratio) return factor * power;
  }
  return 10 * power;
}

// A step of whole ticks (or round prices) that leaves some 40 pixels between
// grid lines and at most kMaxGridLines of them; none when the doubles cannot
// step through the scale.
std::optional<double> gridStep(const Scale& scale, std::optional<float> tickSize) {
  if (scale.flat()) return std::nullopt;
  const double halfSpan = scale.high / 2 - scale.low / 2;
  // The price that 40 pixels cover, or a 200th of the span if that is more. From 5240 to 5260 on
  // 240 pixels it is 3.33; at a tick of 0.25 that is 13.3 ticks, rounded up to 20, so the step is
  // 5 and the lines lie 60 pixels apart.
  const double wanted = std::max(2 * kGridSpacing * halfSpan / scale.height,
                                 2 * halfSpan / kMaxGridLines);
  const double unit = tickSize ? *tickSize : 1.0;
  const double ratio = wanted / unit;
  if (!std::isfinite(ratio) || !(ratio > 0)) return std::nullopt;
  // With a tick size the step is at least one tick, and above that roundStep returns whole
  // numbers, so grid lines sit on multiples of the tick. Without one the step may be a fraction
  // such as 0.2.
  const double step = unit * (tickSize && ratio <= 1 ? 1.0 : roundStep(ratio));
  // A step that is lost in rounding at either end would draw line after line at the same price.
  const bool steps = std::isfinite(step) && scale.low + step != scale.low &&
                     scale.high - step != scale.high;
  // The comparison is negated so that a NaN also means no grid.
  if (!steps || !(halfSpan / step * 2 <= kMaxGridLines + 1)) return std::nullopt;
  return step;
}

// Grid lines span the axis only: the labels beside it keep their own rows.
void drawGrid(std::ostream& svg, const Scale& scale, std::optional<float> tickSize, int decimals) {
  const std::optional<double> step = gridStep(scale, tickSize);
  if (step) {
    // The lowest multiple of the step inside the scale, so lines fall on round prices rather than
    // on the lowest level.
    const double first = std::ceil(scale.low / *step) * *step;
    // The small addition keeps the top line when rounding leaves the quotient just short of a
    // whole number.
    const double lines = std::floor((scale.high - first) / *step + 1e-9) + 1;
    for (double i = 0; i < lines && i < kMaxGridLines; ++i) {
      // Multiplied out from the first line each time, so rounding errors do not add up along the
      // axis.
      const double price = first + i * *step;
      const double y = scale.y(price);
      svg << "<line class=\"grid\" x1=\"" << kAxisX - 4 << "\" x2=\"" << kMarkEnd + 6
          << "\" y1=\"" << number(y) << "\" y2=\"" << number(y) << "\"/><text class=\"scale\" x=\""
          << kAxisX - 10 << "\" y=\"" << number(y + 4) << "\">" << priceText(price, decimals)
          << "</text>";
    }
  }
  svg << "<line class=\"axis\" x1=\"" << kAxisX << "\" x2=\"" << kAxisX << "\" y1=\"" << kTop - 8
      << "\" y2=\"" << number(kTop + scale.height + 8) << "\"/>";
}

struct Tag {
  std::string text;
  const char* style;
};

std::string counted(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Tag texts are left unescaped here because their characters are counted for the column width;
// drawTags escapes them.
std::vector<Tag> tagsOf(const Item& item) {
  const PageLevel& level = *item.level;
  std::vector<Tag> tags;
  // A band returns early: the flags of its level describe a single row, so the band reports counts
  // over its rows instead.
  if (item.isBand()) {
    tags.push_back({counted(item.count, item.fillRun ? "fill level" : "level") + ", " +
                        shortened(item.highest->price, kShownChars) + " down to " +
                        shortened(item.lowest->price, kShownChars), "tag"});
    if (item.problems > 0) tags.push_back({counted(item.problems, "import problem"), "tag bad"});
    if (item.lowContrast > 0) tags.push_back({counted(item.lowContrast, "low contrast note"), "tag warn"});
    for (const LevelChange change : {LevelChange::kAdded, LevelChange::kChanged, LevelChange::kGone}) {
      const std::size_t rows = item.changes[static_cast<std::size_t>(change)];
      if (rows > 0) tags.push_back({std::to_string(rows) + " " + changeName(change), "tag"});
    }
    return tags;
  }
  if (level.merged) tags.push_back({"merged", "tag"});
  if (level.fill) tags.push_back({"fill", "tag"});
  if (level.offGrid) tags.push_back({"off grid", "tag warn"});
  if (level.importProblem) tags.push_back({"import problem", "tag bad"});
  if (level.lowContrast()) {
    tags.push_back({"low contrast " + contrastText(level.contrast) + ":1", "tag warn"});
  }
  if (level.change != LevelChange::kNone) tags.push_back({changeName(level.change), "tag"});
  return tags;
}

const char kTagSeparator[] = " \u00B7 ";

double tagsWidth(const std::vector<Tag>& tags) {
  double width = 0;
  for (const Tag& tag : tags) {
    // The 3 stands for the separator's characters. It is added for the first tag as well, which
    // leaves a little spare room: "merged" and "fill" come to (9 + 7) * 6.5 = 104 pixels.
    width += kTagCharWidth * static_cast<double>(characterCount(tag.text) + 3);
  }
  return width;
}

// One text, so that the tags never run into each other whatever the font.
void drawTags(std::ostream& svg, const std::vector<Tag>& tags, double x, double y) {
  if (tags.empty()) return;
  svg << "<text class=\"tags\" x=\"" << number(x) << "\" y=\"" << number(y + 4) << "\">";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) svg << "<tspan class=\"tag sep\">" << kTagSeparator << "</tspan>";
    svg << "<tspan class=\"" << tags[i].style << "\">" << htmlEscaped(tags[i].text) << "</tspan>";
  }
  svg << "</text>";
}

// Where the columns right of the notes start.
struct Columns {
  // One width for the chips of all items, so that the tags and the gaps beside them line up in
  // columns.
  double chipWidth;
  double tagsX;
  double gapX;
};

std::string classesOf(const Item& item) {
  const PageLevel& level = *item.level;
  if (item.isBand()) {
    std::string classes = "band";
    if (item.problems > 0) classes += " problem";
    if (item.lowContrast > 0) classes += " lowcontrast";
    return classes;
  }
  std::string classes = "mark";
  if (level.merged) classes += " merged";
  if (level.fill) classes += " fill";
  if (level.offGrid) classes += " offgrid";
  if (level.importProblem) classes += " problem";
  if (level.lowContrast()) classes += " lowcontrast";
  if (level.change != LevelChange::kNone) classes += std::string(" ") + changeName(level.change);
  return classes;
}

// Leaves the group element open for the shapes that follow; drawItem closes it.
void openItem(std::ostream& svg, const Item& item) {
  const PageLevel& level = *item.level;
  svg << "<g class=\"" << classesOf(item) << "\"";
  if (item.isBand()) {
    svg << " data-count=\"" << item.count << "\" data-high=\""
        << htmlEscaped(shortened(item.highest->price, kShownChars)) << "\" data-low=\""
        << htmlEscaped(shortened(item.lowest->price, kShownChars)) << "\"><title>"
        << counted(item.count, item.fillRun ? "fill level" : "level") << " from "
        << htmlEscaped(shortened(item.highest->price, kShownChars)) << " down to "
        << htmlEscaped(shortened(item.lowest->price, kShownChars)) << ", first row " << level.row
        << " \u00B7 " << htmlEscaped(shortened(level.note, kShownChars)) << " \u00B7 "
        << level.foreground << " on " << level.background << "</title>";
    return;
  }
  // Shortened first and escaped afterwards: the other way round, the cut could fall inside an
  // entity such as "&amp;".
  svg << " data-price=\"" << htmlEscaped(shortened(level.price, kShownChars)) << "\" data-row=\""
      << level.row << "\"";
  if (level.lowContrast()) svg << " data-contrast=\"" << contrastText(level.contrast) << "\"";
  if (level.change != LevelChange::kNone) svg << " data-change=\"" << changeName(level.change) << "\"";
  svg << "><title>" << htmlEscaped(levelSummary(level, kShownChars)) << "</title>";
}

// The distance down to the next item, in ticks or in price.
std::string gapText(const Item& item, const Item& below, std::optional<float> tickSize,
                    int decimals, bool& whole) {
  // Without a tick size there is no grid to miss, so the gap is never marked as a warning.
  if (!tickSize) {
    whole = true;
    return priceText(item.low - below.high, decimals);
  }
  // From the lower edge of this item to the upper edge of the next: 5254.75 down to 5250.5 at a
  // tick of 0.25 is 17 ticks. Joining overlaps beforehand keeps this from being negative.
  const TickDistance distance = tickDistance(item.low, below.high, *tickSize);
  // An unmeasurable gap counts as whole, because nothing shows that it misses the grid.
  whole = distance.whole || !distance.measurable;
  return ticksText(distance);
}

struct Context {
  std::optional<float> tickSize;
  int decimals;
  Columns columns;
};

void drawItem(std::ostream& svg, const Item& item, const Item* below, const Context& context) {
  const PageLevel& level = *item.level;
  // Colours go into the markup unescaped, so each level must hold checked "#rrggbb" texts, as
  // pageLevel leaves them.
  const std::string& color = level.background;
  const double midX = (kMarkEnd + kPriceX) / 2;
  const double chipWidth = context.columns.chipWidth;
  openItem(svg, item);
  if (item.isBand()) {
    // At least 3 pixels high, so that a band stays visible where its prices nearly coincide on the
    // axis.
    svg << "<rect class=\"span\" x=\"" << kAxisX - 6 << "\" y=\"" << number(item.y)
        << "\" width=\"" << kMarkEnd - kAxisX + 6 << "\" height=\""
        << number(std::max(3.0, item.yLow - item.y)) << "\" fill=\"" << color << "\"/>";
  } else {
    svg << "<line class=\"tick\" x1=\"" << kAxisX - 6 << "\" x2=\"" << kMarkEnd << "\" y1=\""
        << number(item.y) << "\" y2=\"" << number(item.y) << "\" stroke=\"" << color << "\"/>";
  }
  // The leader starts at the middle of a band; for a mark both positions are the same. It ends at
  // the label, which may have been moved away from its price.
  const double fromY = (item.y + item.yLow) / 2;
  svg << "<path class=\"leader\" d=\"M" << kMarkEnd << " " << number(fromY) << " C" << midX << " "
      << number(fromY) << " " << midX << " " << number(item.labelY) << " " << kPriceX - 8 << " "
      << number(item.labelY) << "\" stroke=\"" << color << "\"/>"
      << "<text class=\"price\" x=\"" << kPriceX << "\" y=\"" << number(item.labelY + 4) << "\">"
      << htmlEscaped(shortened(level.price, kShownChars)) << "</text>"
      << "<rect class=\"chip\" x=\"" << kChipX << "\" y=\"" << number(item.labelY - 10)
      << "\" width=\"" << number(chipWidth) << "\" height=\"20\" rx=\"4\" fill=\"" << color
      << "\"/><text class=\"note\" x=\"" << kChipX + 8 << "\" y=\"" << number(item.labelY + 4)
      << "\" fill=\"" << level.foreground << "\">" << htmlEscaped(shortened(level.note, kShownChars))
      << "</text>";
  drawTags(svg, tagsOf(item), context.columns.tagsX, item.labelY);
  if (below != nullptr) {
    bool whole = true;
    const std::string gap = gapText(item, *below, context.tickSize, context.decimals, whole);
    svg << "<text class=\"gap" << (whole ? "" : " warn") << "\" x=\""
        << number(context.columns.gapX) << "\" y=\"" << number(item.labelY + 4) << "\">\u25BE "
        << gap << "</text>";
  }
  svg << "</g>";
}

void addToBand(Item& band, const Item& item) {
  // The first addition turns a mark into a band, whose extremes both start as the mark's own
  // level. This has to happen before the level can be replaced further down.
  if (!band.isBand()) band.highest = band.lowest = band.level;
  // These two comparisons need the old bounds, so they come before high and low are widened.
  if (item.high > band.high) band.highest = item.isBand() ? item.highest : item.level;
  if (item.low < band.low) band.lowest = item.isBand() ? item.lowest : item.level;
  band.high = std::max(band.high, item.high);
  band.low = std::min(band.low, item.low);
  // The row nearest the start of the file represents the band and lends it its note and colours.
  if (item.level->row < band.level->row) band.level = item.level;
  // A run that takes in anything other than another run becomes a plain band of neighbours.
  band.fillRun = band.fillRun && item.fillRun;
  band.count += item.count;
  band.problems += item.problems;
  band.lowContrast += item.lowContrast;
  for (std::size_t i = 0; i < band.changes.size(); ++i) band.changes[i] += item.changes[i];
}

Item markOf(const PageLevel& level) {
  Item item{&level};
  // The level must have a value: it is read without a check.
  item.high = item.low = *level.value;
  item.problems = level.importProblem ? 1 : 0;
  item.lowContrast = level.lowContrast() ? 1 : 0;
  item.changes[static_cast<std::size_t>(level.change)] = 1;
  return item;
}

bool overlaps(const Item& above, const Item& below) {
  // Two marks at one price stay separate, with a gap of zero. A band from 5260 to 5250 takes in a
  // mark at 5255 or 5250, but not one at 5249. This is only right when `above` comes first in the
  // sorted order.
  return (above.isBand() || below.isBand()) && below.high >= above.low;
}

// Highest first; a mark or band inside a band (a price twice in a run, say)
// joins it, so that no gap between neighbours is negative.
std::vector<Item> joinedOverlaps(const std::vector<Item>& items) {
  // Indexes sort faster than items; rows are unique, so the order is total.
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return items[a].high > items[b].high ||
           (items[a].high == items[b].high && items[a].level->row < items[b].level->row);
  });
  std::vector<Item> joined;
  joined.reserve(items.size());
  for (const std::size_t index : order) {
    const Item& item = items[index];
    // Compared with the band as it has grown so far, since each item that joins may pull its low
    // further down and bring the next one within reach.
    if (!joined.empty() && overlaps(joined.back(), item)) {
      addToBand(joined.back(), item);
    } else {
      joined.push_back(item);
    }
  }
  return joined;
}

// At most kMostItems: neighbours on the ladder, in equal groups, as one band each.
std::vector<Item> boundedItems(std::vector<Item> items) {
  if (items.size() <= kMostItems) return items;
  // Rounded up so that the number of groups stays within the limit: 150 items go 3 to a group and
  // make 50 bands, while 61 go 2 to a group and make 31, the last holding one item unchanged.
  const std::size_t perGroup = (items.size() + kMostItems - 1) / kMostItems;
  std::vector<Item> grouped;
  for (std::size_t first = 0; first < items.size(); first += perGroup) {
    Item group = items[first];
    const std::size_t end = std::min(items.size(), first + perGroup);
    for (std::size_t i = first + 1; i < end; ++i) addToBand(group, items[i]);
    grouped.push_back(group);
  }
  return grouped;
}

// The marks and bands of the levels that have a price, highest first.
std::vector<Item> placedItems(const std::vector<PageLevel>& levels, std::optional<float> tickSize) {
  std::vector<bool> inBand(levels.size(), false);
  std::vector<Item> items;
  items.reserve(levels.size());
  for (const FillBand& band : fillBands(levels, tickSize)) {
    Item item = markOf(levels[band.first]);
    // Rows taken by a band are marked so that the loop below does not draw them a second time.
    inBand[band.first] = true;
    for (std::size_t i = band.first + 1; i < band.first + band.count; ++i) {
      inBand[i] = true;
      addToBand(item, markOf(levels[i]));
    }
    // Set only after the rows are added: addToBand would clear it, since a single mark does not
    // carry it.
    item.fillRun = true;
    items.push_back(item);
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Levels without a value are passed over here; priceLadder counts them as undrawn.
    if (!inBand[i] && levels[i].value) items.push_back(markOf(levels[i]));
  }
  // Joining comes first because it sorts the items, and grouping takes neighbours in that order.
  return boundedItems(joinedOverlaps(items));
}

Columns columnsOf(const std::vector<Item>& items) {
  std::size_t widest = 4;
  double tags = 0;
  for (const Item& item : items) {
    widest = std::max(widest, characterCount(shortened(item.level->note, kShownChars)));
    tags = std::max(tags, tagsWidth(tagsOf(item)));
  }
  // The text starts 8 pixels inside the chip, which leaves 10 on the right. A longest note of 20
  // characters gives 18 + 166 = 184 pixels, so the tags start at 278 + 184 + 10 = 472.
  const double chipWidth = 18 + kCharWidth * static_cast<double>(widest);
  const double tagsX = kChipX + chipWidth + 10;
  // The tags get at least 110 pixels, so the gap column keeps its distance even when no item has a
  // tag.
  return Columns{chipWidth, tagsX, tagsX + std::max(tags, 110.0) + 10};
}

int decimalsOfItems(const std::vector<Item>& items) {
  int decimals = 0;
  // The finest price sets the decimals for the whole ladder: "5258.5" beside "5258.25" gives 2. Of
  // a band only the representing row is read.
  for (const Item& item : items) decimals = std::max(decimals, decimalsOf(item.level->price));
  return decimals;
}

// What the drawing holds, for its legend.
void noteMarks(LadderDrawing& drawing, const std::vector<Item>& items) {
  for (const Item& item : items) {
    const PageLevel& level = *item.level;
    // Merged, fill and off-grid styles are drawn on single marks only, so rows inside a band do
    // not bring them into the legend. Problems, low contrast and changes do count there, since a
    // band's tags report them.
    drawing.bands = drawing.bands || (item.isBand() && item.fillRun);
    drawing.groups = drawing.groups || (item.isBand() && !item.fillRun);
    drawing.merged = drawing.merged || (!item.isBand() && level.merged);
    drawing.fill = drawing.fill || (!item.isBand() && level.fill);
    drawing.offGrid = drawing.offGrid || (!item.isBand() && level.offGrid);
    drawing.problem = drawing.problem || item.problems > 0;
    drawing.lowContrast = drawing.lowContrast || item.lowContrast > 0;
    drawing.added = drawing.added || item.changes[static_cast<std::size_t>(LevelChange::kAdded)] > 0;
    drawing.changed = drawing.changed || item.changes[static_cast<std::size_t>(LevelChange::kChanged)] > 0;
    drawing.gone = drawing.gone || item.changes[static_cast<std::size_t>(LevelChange::kGone)] > 0;
  }
}

}  // namespace

// The same word serves as tag text, class name and attribute value, so a change here also alters
// the markup that styles select on.
const char* changeName(LevelChange change) {
  switch (change) {
    case LevelChange::kAdded: return "added";
    case LevelChange::kChanged: return "changed";
    case LevelChange::kGone: return "gone";
    case LevelChange::kNone: break;
  }
  return "";
}

LadderDrawing priceLadder(const std::vector<PageLevel>& levels, std::optional<float> tickSize) {
  LadderDrawing drawing;
  std::vector<Item> items = placedItems(levels, tickSize);
  for (const PageLevel& level : levels) drawing.undrawn += level.value ? 0 : 1;
  noteMarks(drawing, items);
  const Context context{tickSize, decimalsOfItems(items), columnsOf(items)};
  const double width = context.columns.gapX + 190;
  std::ostringstream body;
  // The height when no level has a price: just the column heads.
  double height = kTop + 40;
  if (!items.empty()) {
    const Scale scale = scaleOf(items, tickSize);
    // Fills in the positions that drawItem reads, so it must run first. The grid is written before
    // the items because SVG paints later elements on top.
    layOutLabels(items, scale);
    drawGrid(body, scale, tickSize, context.decimals);
    for (std::size_t i = 0; i < items.size(); ++i) {
      drawItem(body, items[i], i + 1 < items.size() ? &items[i + 1] : nullptr, context);
    }
    // Crowded labels can run past the end of the axis, so the lower of the two decides. Labels run
    // downwards in item order, which makes the last one the lowest.
    height = std::max(kTop + scale.height, items.back().labelY) + 30;
  }
  std::ostringstream svg;
  svg << "<svg class=\"ladder\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width)
      << "\" height=\"" << number(height + 10) << "\" viewBox=\"0 0 " << number(width) << " "
      << number(height + 10) << "\" role=\"img\" aria-label=\"price ladder\">"
      << "<text class=\"head\" x=\"" << kAxisX - 10 << "\" y=\"18\">price</text>"
      << "<text class=\"head left\" x=\"" << kPriceX << "\" y=\"18\">level</text>"
      << "<text class=\"head left\" x=\"" << number(context.columns.gapX)
      << "\" y=\"18\">to the next below</text>" << body.str() << "</svg>";
  // A string stream that cannot grow fails quietly, and the ladder would be cut.
  if (!body || !svg) throw std::bad_alloc();
  drawing.svg = svg.str();
  return drawing;
}
