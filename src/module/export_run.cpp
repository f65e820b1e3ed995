#include "module/export_run.h"

#include <new>

#include "text/log_line.h"
#include "text/owned_string.h"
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
  logLine(sc, kProgressLine, "export:out");
  file.close();
}

}  // namespace

void exportNotes(StudyInterface& sc, const FixedInputs& in) {
  const char* fileName = in[kFileNameInput]->stringValue();
  try {
    logLine(sc, kProgressLine, "export:in");
    const OwnedString chartListText(in[kChartsWithGraphInput]->stringValue());
    const ChartList charts = parseChartList(chartListText.text());
    NotesFile file = createNotesFile(sc, fileName);
    if (!file.isOpen()) return;
    collectAndWrite(sc, in, file, charts);
  } catch (const NotesFileWriteError&) {
    logLine(sc, kErrorLine, "Error writing output data file : %s", fileName);
  } catch (const std::bad_alloc&) {
    sc.logMessage(kOutOfMemoryText, kErrorLine);
  }
}
