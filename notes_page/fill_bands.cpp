/*
 * Cuts the levels into runs in one pass, comparing each row with the one before it, and keeps the
 * long runs as bands.
 */
#include "notes_page/fill_bands.h"

#include <cmath>

namespace {

bool oneTickApart(const PageLevel& a, const PageLevel& b, std::optional<float> tickSize) {
  if (!tickSize) return false;
  // The absolute difference lets a run climb or fall in price.
  const TickDistance distance = tickDistance(std::fabs(*a.value - *b.value), 0, *tickSize);
  return distance.whole && std::round(distance.ticks) == 1;
}

bool continuesRun(const PageLevel& before, const PageLevel& level, std::optional<float> tickSize) {
  // oneTickApart dereferences both values, so this check has to come first.
  if (!before.value || !level.value) return false;
  if (before.note != level.note || before.foreground != level.foreground ||
      before.background != level.background) {
    return false;
  }
  return (before.fill && level.fill) || oneTickApart(before, level, tickSize);
}

}  // namespace

std::vector<FillBand> fillBands(const std::vector<PageLevel>& levels, std::optional<float> tickSize) {
  std::vector<FillBand> bands;
  std::size_t first = 0;
  // The index goes one past the last row to close the final run: ten alike rows end at i = 10 as
  // {0, 10}.
  for (std::size_t i = 1; i <= levels.size(); ++i) {
    if (i < levels.size() && continuesRun(levels[i - 1], levels[i], tickSize)) continue;
    if (i - first > kLongestUnbandedRun) bands.push_back(FillBand{first, i - first});
    first = i;
  }
  return bands;
}
