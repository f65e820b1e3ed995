#pragma once
// The levels of a notes file on a vertical price axis, drawn in SVG: one mark
// per level at its price, its label in its colours, beside the distance to
// the next level below (in ticks when the tick size is known). Long runs of
// fill levels are drawn as one band each.

#include <optional>
#include <string>
#include <vector>

#include "notes_page/page_levels.h"

// An <svg> element; each level outside the bands is one <g class="mark ...">
// with its price in data-price, each band one <g class="band"> with its
// count, first and last price. Any prices and tick size draw in bounded time.
std::string priceLadderSvg(const std::vector<PageLevel>& levels, std::optional<float> tickSize);
