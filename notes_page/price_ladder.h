#pragma once
// The levels of a notes file on a vertical price axis, drawn in SVG: one mark
// per level at its price, its label in its colours, beside the distance to
// the next level below (in ticks when the tick size is known). Long runs of
// fill levels are drawn as one band each, and past some sixty marks
// neighbouring levels too, so that the ladder of any file stays short.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "notes_page/page_levels.h"

struct LadderDrawing {
  std::string svg;
  // What it shows, for the legend.
  bool bands = false;   // runs of fill levels
  bool groups = false;  // neighbours drawn as one band
  bool merged = false;
  bool fill = false;
  bool offGrid = false;
  bool problem = false;
  bool lowContrast = false;
  bool added = false;
  bool changed = false;
  bool gone = false;
  std::size_t undrawn = 0;  // rows without a price it can draw
};

// The word of a change, as the page's classes and data-change carry it; empty for none.
const char* changeName(LevelChange change);

// An <svg> element; each level outside the bands is one <g class="mark ...">
// with its price in data-price (and data-change for a level added, changed
// or gone), each band one <g class="band"> with its
// count, highest and lowest price. Any prices and tick size draw in bounded
// time and size.
LadderDrawing priceLadder(const std::vector<PageLevel>& levels, std::optional<float> tickSize);
