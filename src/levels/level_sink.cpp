/*
 * Keys each level by its formatted price text, so prices that the chart shows alike share one
 * table row.
 */
#include "levels/level_sink.h"

#include "host/host_text.h"
#include "host/log_line.h"
#include "log_texts/log_texts.h"

namespace {

constexpr LinePattern kUpdateLevelsLine = linePattern(kUpdateLevelsText);

}  // namespace

void updateLevels(const LevelSink& sink, float price, std::string_view note, std::int32_t color) {
  HostString result;
  constructHostString(result);
  sink.prices.format(result, static_cast<double>(price));
  const OwnedText level = adoptText(result);
  // Logged before the add, so even a note that the table then ignores leaves a line.
  logLine<kUpdateLevelsLine>(sink.log, kProgressLine, level.view(), sink.colorTexts.of(color),
                             note);
  // `level` dies on return; a new row views the table's own arena copy.
  sink.table.add(level.view(), note, color);
}
