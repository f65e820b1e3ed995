#include "levels/slot_levels.h"

#include "host/log_line.h"
#include "host/subgraph_values.h"
#include "log_texts/log_texts.h"

namespace {

constexpr LinePattern kSlotLine = linePattern(kSlotText);

// The value at the bar being processed on the study's own chart, the last
// value on any other chart.
float pickValue(const SlotHost& host, const InputRecord& reference, StudyValueArray& values) {
  if (reference.chartNumberValue() == host.studyChartNumber) {
    return values.valueAt(host.currentBarIndex);
  }
  return values.valueAt(values.size - 1);
}

}  // namespace

void collectSlotLevels(const SlotHost& host, const LevelSink& sink) {
  // One array for all slots, never cleared between them: the host fills it.
  StudyValueArray values{};
  for (std::int32_t j = 1; j <= kLevelSlotCount; ++j) {
    const InputRecord& title = host.inputs.inputAt(LevelSlot::titleInput(j));
    const InputRecord& color = host.inputs.inputAt(LevelSlot::colorInput(j));
    const InputRecord& reference = host.inputs.inputAt(LevelSlot::referenceInput(j));

    const SubgraphReference request{reference.chartNumberValue(), reference.studyIdValue(),
                                    reference.subgraphIndexValue()};
    host.subgraphs.fetch(request, values);
    logLine<kSlotLine>(sink.log, kProgressLine, j, request.chartNumber, request.studyId,
                       request.subgraphIndex, values.size);
    if (values.size <= 0) continue;

    const float price = pickValue(host, reference, values);
    // A copy: the host may replace the input's text during formatPrice.
    const OwnedText note(title.stringValue());
    updateLevels(sink, price, note.view(), color.colorValue());
  }
}
