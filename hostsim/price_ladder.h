#pragma once
// The levels of an export on a vertical price axis, drawn in SVG: one mark
// per level at its price, its label in its colours, beside the distance in
// ticks to the next level below.

#include <string>
#include <vector>

#include "hostsim/report_levels.h"

namespace hostsim {

// An <svg> element; each level is one <g class="mark ..."> with its price in
// data-price.
std::string priceLadderSvg(const std::vector<ReportLevel>& levels, float tickSize);

}  // namespace hostsim
