#pragma once
// The first level source: the 29 level slots, each a title, a colour and a
// reference to a study subgraph whose value gives the price.

#include <cstdint>

#include "host/host_seam.h"
#include "host/input_array.h"
#include "levels/level_sink.h"

constexpr std::int32_t kLevelSlotCount = 29;

// Inputs of slot j, for j = 1 to 29: three consecutive inputs from index 12.
struct LevelSlot {
  static constexpr std::int32_t kFirstInput = 12;
  static constexpr std::int32_t titleInput(std::int32_t j) { return kFirstInput + 3 * (j - 1); }
  static constexpr std::int32_t colorInput(std::int32_t j) { return titleInput(j) + 1; }
  static constexpr std::int32_t referenceInput(std::int32_t j) { return titleInput(j) + 2; }
};

// What the slots read of the host: the inputs, the subgraphs, and the study's
// chart and bar, read where they are used.
struct SlotHost {
  InputArray& inputs;
  SubgraphFetch subgraphs;
  const std::int32_t& studyChartNumber;
  const std::int32_t& currentBarIndex;
};

// Visits slots 1 to 29 in order, each logged; a slot whose subgraph has values
// adds one level. Throws std::bad_alloc.
void collectSlotLevels(const SlotHost& host, const LevelSink& sink);
