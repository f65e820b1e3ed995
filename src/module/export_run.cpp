#include "module/export_run.h"

#include <new>

#include "levels/chart_drawings.h"
#include "levels/level_table.h"
#include "levels/slot_levels.h"
#include "levels/source_settings.h"
#include "module/chart_list.h"
#include "module/input_table.h"
#include "notes_file/notes_file.h"
#include "text/log_line.h"
#include "text/owned_text.h"

namespace {

const char kOutOfMemoryText[] = "Export failed: out of memory";
const char kSkippedText[] = "Export skipped: an export is already running";

// Whether an export runs in this process: a host that reports a pick again
// from inside the export's host calls must not start another one inside it.
// Process-wide, not per study: two nested exports of any studies could share
// a folder and its temporary file. False again once the export returns.
bool exportRunning = false;

class RunningExport {
 public:
  RunningExport() { exportRunning = true; }
  ~RunningExport() { exportRunning = false; }
  RunningExport(const RunningExport&) = delete;
  RunningExport& operator=(const RunningExport&) = delete;
};

// The inputs an export reads once, at its start, before "export:in". The rows
// alone read theirs (inputs 0, 2 and 3) afresh for every row, and the slots
// theirs slot by slot.
struct ExportSettings {
  OwnedText fileName;
  ChartList charts;
  SourceSettings sources;
};

ExportSettings readSettings(const FixedInputs& in) {
  return ExportSettings{
      OwnedText(in[kFileNameInput]->stringValue()),
      parseChartList(in[kChartsWithGraphInput]->stringValue()),
      SourceSettings{OwnedText(in[kHighSuffixInput]->stringValue()),
                     OwnedText(in[kLowSuffixInput]->stringValue()),
                     OwnedText(in[kTextFillInput]->stringValue()),
                     OwnedText(in[kSeparatorInput]->stringValue()),
                     in[kImportSinglePrintInput]->yesNoValue() == 1,
                     in[kImportLineInput]->yesNoValue() == 1,
                     in[kFillSinglePrintInput]->yesNoValue() == 1}};
}

void collectAndWrite(StudyInterface& sc, const FixedInputs& in, NotesFile& file,
                     const ExportSettings& settings) {
  writeHeaderRow(file);

  LevelTable table(settings.sources.fillText.view(), settings.sources.separator.view());
  collectSlotLevels(sc, table);
  for (std::int32_t chart : settings.charts) {
    collectChartDrawings(sc, chart, table, settings.sources);
  }

  writeLevels(sc, file, *in[kSymbolInput], *in[kForegroundColorInput], *in[kTextAlignInput],
              table);
  file.finish();
  logLine(sc, kProgressLine, "export:out");
}

// From the start line to the finished file. A file that could not be
// finished is given up (its temporary file removed) before its error is logged.
void runExport(StudyInterface& sc, const FixedInputs& in, const ExportSettings& settings) {
  const char* fileName = settings.fileName.c_str();
  try {
    logLine(sc, kProgressLine, "export:in");
    NotesFile file = createNotesFile(sc, fileName);
    if (!file.isOpen()) return;
    collectAndWrite(sc, in, file, settings);
  } catch (const NotesFileWriteError&) {
    logLine(sc, kErrorLine, "Error writing output data file : %s", fileName);
  } catch (const NotesFileReplaceError& error) {
    logLine(sc, kErrorLine, "Error replacing output data file : %s (system error %u)", fileName,
            static_cast<unsigned>(error.systemError()));
  }
}

}  // namespace

void exportNotes(StudyInterface& sc, const FixedInputs& in) {
  if (exportRunning) {
    sc.logMessage(kSkippedText, kErrorLine);
    return;
  }
  const RunningExport running;
  try {
    // Any host call may replace an input's text: the export keeps what the
    // pick began with, the file name included.
    const ExportSettings settings = readSettings(in);
    runExport(sc, in, settings);
  } catch (const std::bad_alloc&) {
    sc.logMessage(kOutOfMemoryText, kErrorLine);
  }
}
