#include "module/export_run.h"

#include <new>

#include "host/host_log.h"
#include "host/owned_string.h"
#include "levels/chart_drawings.h"
#include "levels/level_table.h"
#include "levels/slot_levels.h"
#include "module/chart_list.h"
#include "module/inputs.h"
#include "notes_file/notes_file.h"

namespace {

const char kOutOfMemoryText[] = "Export failed: out of memory";

void collectAndWrite(StudyInterface& sc, const FixedInputs& in, NotesFile& file,
                     const ChartList& charts) {
  writeHeaderRow(file);

  LevelTable table;
  collectSlotLevels(sc, table, *in[kTextFillInput], *in[kSeparatorInput]);
  const DrawingInputs drawingInputs{*in[kHighSuffixInput],        *in[kLowSuffixInput],
                                    *in[kTextFillInput],          *in[kImportSinglePrintInput],
                                    *in[kImportLineInput],        *in[kFillSinglePrintInput],
                                    *in[kSeparatorInput]};
  for (std::int32_t chart : charts) collectChartDrawings(sc, chart, table, drawingInputs);

  writeLevels(sc, file, *in[kSymbolInput], *in[kForegroundColorInput], *in[kTextAlignInput],
              table);
  file.finish();
  logLine(sc, kProgressLine, "export:out");
}

// From the start line to the finished file; `fileName` is the export's own copy.
void runExport(StudyInterface& sc, const FixedInputs& in, const char* fileName) {
  try {
    logLine(sc, kProgressLine, "export:in");
    const OwnedString chartListText(in[kChartsWithGraphInput]->stringValue());
    const ChartList charts = parseChartList(chartListText.text());
    NotesFile file = createNotesFile(sc, fileName);
    if (!file.isOpen()) return;
    collectAndWrite(sc, in, file, charts);
  } catch (const NotesFileWriteError&) {
    logLine(sc, kErrorLine, "Error writing output data file : %s", fileName);
  } catch (const NotesFileReplaceError& error) {
    logLine(sc, kErrorLine, "Error replacing output data file : %s (system error %u)", fileName,
            static_cast<unsigned>(error.systemError()));
  }
}

}  // namespace

void exportNotes(StudyInterface& sc, const FixedInputs& in) {
  try {
    // Any host call may replace the input's text: the export keeps the name
    // that the pick began with.
    const OwnedString fileName(in[kFileNameInput]->stringValue());
    runExport(sc, in, fileName.text());
  } catch (const std::bad_alloc&) {
    sc.logMessage(kOutOfMemoryText, kErrorLine);
  }
}
