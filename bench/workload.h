#pragma once
// The drawings of a benchmark export: n levels from distinct line prices on a
// few charts, single-print rectangles with their fills, and a share of merges
// where a ray lands on a price that a line or a rectangle edge already holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/host.h"

namespace bench {

// Levels come in blocks of ten neighbouring ticks, each block on one chart:
// one rectangle (high, low and three fills), five lines, and two rays that
// merge, one into a line and one into the rectangle's high edge.
constexpr std::int32_t kLevelsPerBlock = 10;
constexpr std::int32_t kMergesPerBlock = 2;
constexpr std::int32_t kFillsPerBlock = 3;
constexpr std::int32_t kChartCount = 4;

struct WorkloadShape {
  std::int32_t levels;
  std::int32_t updateCalls;  // every updateLevels call the export makes
  std::int32_t merges;       // calls that land on a level with a real note
  std::int32_t fills;
};

// The shape for n levels; n is rounded down to whole blocks.
WorkloadShape shapeFor(std::int32_t levels);

// Declares the study, sets the inputs the export reads and adds the drawings.
// The export writes `fileName` in the current directory.
void setUpExport(hostsim::Host& host, const WorkloadShape& shape, const char* fileName);

// The workload's price texts with a few integer operations instead of the
// host's snprintf: the same texts for prices on its ticks at two decimals.
std::string cheapPriceText(double price, std::int32_t valueFormat);

// What one export wrote: its header and level rows, each with its CR LF.
struct ExportedRows {
  std::string header;
  std::vector<std::string> rows;
};
ExportedRows readExportedRows(const std::string& path);

// Checks the rows against the shape; an empty text when they match, else what is off.
std::string checkRows(const ExportedRows& exported, const WorkloadShape& shape);

// Bytes of the texts that the level table holds for these rows: each level
// text and each non-empty note with its terminating zero.
std::size_t tableTextBytes(const ExportedRows& exported);

}  // namespace bench
