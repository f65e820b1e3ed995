#pragma once
// Long runs of fill levels, which the ladder draws as one band each instead
// of a mark per row.

#include <cstddef>
#include <optional>
#include <vector>

#include "notes_page/page_levels.h"

// Runs of more rows than this become a band.
constexpr std::size_t kLongestUnbandedRun = 8;

// Rows first .. first + count - 1 of the levels, in file order.
struct FillBand {
  std::size_t first;
  std::size_t count;
};

// Runs of consecutive rows with the same note and colours and a price each,
// every row a fill level or, given the tick size, one tick from the row
// before it; only those longer than kLongestUnbandedRun.
std::vector<FillBand> fillBands(const std::vector<PageLevel>& levels, std::optional<float> tickSize);
