#include "levels/slot_levels.h"

#include "text/log_line.h"
#include "host/subgraph_values.h"

namespace {

// The value at the bar being processed on the study's own chart, the last
// value on any other chart.
float pickValue(const StudyInterface& sc, const InputRecord& reference, StudyValueArray& values) {
  if (reference.chartNumberValue() == sc.studyChartNumber) {
    return values.valueAt(sc.currentBarIndex);
  }
  return values.valueAt(values.size - 1);
}

}  // namespace

void collectSlotLevels(StudyInterface& sc, LevelTable& table) {
  // One array for all slots, never cleared between them: the host fills it.
  StudyValueArray values{};
  for (std::int32_t j = 1; j <= kLevelSlotCount; ++j) {
    const InputRecord& title = sc.inputs.inputAt(LevelSlot::titleInput(j));
    const InputRecord& color = sc.inputs.inputAt(LevelSlot::colorInput(j));
    const InputRecord& reference = sc.inputs.inputAt(LevelSlot::referenceInput(j));

    const SubgraphReference request{reference.chartNumberValue(), reference.studyIdValue(),
                                    reference.subgraphIndexValue()};
    sc.fetchStudySubgraph(&request, &values);
    logLine(sc, kProgressLine,
            "processing level number %i, chart %i, study %i,subgraph %i,arraysize %i", j,
            request.chartNumber, request.studyId, request.subgraphIndex, values.size);
    if (values.size <= 0) continue;

    const float price = pickValue(sc, reference, values);
    // A copy: the host may replace the input's text during formatPrice.
    const OwnedText note(title.stringValue());
    updateLevels(sc, table, price, note.view(), color.colorValue());
  }
}
