/*
 * Routes each host call: the defaults call only declares the study, the others look after the
 * shortcut-menu entry and export when it was picked. The entry's identifier, kept by the host
 * between calls, links these steps.
 */
#include "module/study.h"

#include "host/log_line.h"
#include "log_texts/log_texts.h"
#include "module/export_run.h"
#include "module/inputs.h"
#include "module/study_name.h"

namespace {

constexpr LinePattern kMenuEntryFailedLine = linePattern(kMenuEntryFailedText);

FixedInputs fetchFixedInputs(StudyInterface& sc) {
  FixedInputs inputs{};
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(inputs.size()); ++i) {
    inputs[i] = &sc.inputs.inputAt(i);
  }
  return inputs;
}

// The entry's identifier lives in the host-kept block; below 1 means no entry.
std::int32_t& menuEntryId(StudyInterface& sc) { return sc.persistentInts[0]; }

void keepMenuEntry(StudyInterface& sc) {
  sc.setAtBarZero = 1;
  // Later passes over bar 0 add no second entry, but a failed attempt is tried again.
  if (menuEntryId(sc) >= 1) return;
  menuEntryId(sc) = sc.addShortcutMenuEntry(sc.studyChartNumber, kStudyName);
  if (menuEntryId(sc) < 0) {
    logLine<kMenuEntryFailedLine>(LogSink(sc.logMessage), kErrorLine);
  }
}

}  // namespace

void runStudyCall(StudyInterface& sc) {
  const FixedInputs inputs = fetchFixedInputs(sc);
  if (sc.isDefaultsCall != 0) {
    declareStudy(sc, inputs);
    return;
  }
  if (sc.isFinalCall != 0) {
    sc.removeShortcutMenuEntry(sc.studyChartNumber, menuEntryId(sc));
  }
  if (sc.currentBarIndex == 0) keepMenuEntry(sc);
  // Without an entry the stored identifier can be 0, which would equal a pick of 0 and start an
  // export unasked.
  if (sc.pickedMenuEntryId != 0 && sc.pickedMenuEntryId == menuEntryId(sc)) {
    exportNotes(sc, inputs);
  }
}
