#pragma once
// Where both level sources put their levels: each price is formatted as the
// chart shows it, logged, and added to the table.

#include <cstdint>
#include <string_view>

#include "host/host_seam.h"
#include "levels/level_table.h"
#include "text/int_text_cache.h"

// The table, with the chart's texts of the prices, the log and the texts of
// the colours it shows.
struct LevelSink {
  LevelTable& table;
  PriceFormatter prices;
  LogSink log;
  IntTextCache& colorTexts;
};

// The price as the chart formats it, logged as "updateLevels level[%s]
// color[%i] text[%s]" with the note, then added to the table. Throws
// std::bad_alloc.
void updateLevels(const LevelSink& sink, float price, std::string_view note, std::int32_t color);
