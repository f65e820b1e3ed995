#include "module/export_run.h"

#include <new>

#include "host/log_line.h"
#include "levels/chart_drawings.h"
#include "levels/level_sink.h"
#include "levels/slot_levels.h"
#include "levels/source_settings.h"
#include "log_texts/log_texts.h"
#include "module/chart_list.h"
#include "module/input_table.h"
#include "notes_file/notes_file.h"
#include "text/owned_text.h"

namespace {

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

constexpr LinePattern kInLine = linePattern(kExportInText);
constexpr LinePattern kOutLine = linePattern(kExportOutText);
constexpr LinePattern kRowLine = linePattern(kWriteLineText);
constexpr LinePattern kNotWrittenLine = linePattern(kNotWrittenText);
constexpr LinePattern kNotReplacedLine = linePattern(kNotReplacedText);

// The inputs an export reads once, at its start, before "export:in". The rows
// alone read theirs afresh for every row (RowInputs), and the slots theirs
// slot by slot.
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

// The three inputs the rows read, each afresh for every row.
struct RowInputs {
  const InputRecord& symbol;
  const InputRecord& foregroundColor;
  const InputRecord& textAlign;
};

RowInputs rowInputsOf(const FixedInputs& in) {
  return RowInputs{*in[kSymbolInput], *in[kForegroundColorInput], *in[kTextAlignInput]};
}

// What the layers below reach of the host during one export.
struct ExportHost {
  explicit ExportHost(StudyInterface& sc)
      : log(sc.logMessage),
        prices(sc.formatPrice, sc.valueFormat),
        drawings{DrawingLookup(sc.findChartDrawing), sc.tickSize},
        slots{sc.inputs, SubgraphFetch(sc.fetchStudySubgraph), sc.studyChartNumber,
              sc.currentBarIndex} {}

  LogSink log;
  PriceFormatter prices;
  DrawingHost drawings;
  SlotHost slots;
};

std::string_view alignmentOf(const InputRecord& textAlign) {
  return textAlign.selectedItemText != nullptr ? textAlign.selectedItemText : "";
}

// One row per level, in first-seen order, each logged first. The row's inputs
// are read after the line: the host may change them while it logs.
void writeLevelRows(const LevelSink& sink, NotesFile& file, const RowInputs& in) {
  sink.table.visitRows([&](const LevelRow& row) {
    logLine<kRowLine>(sink.log, kProgressLine, row.level, sink.colorTexts.of(row.color), row.note);
    writeLevelRow(file, RowFields{in.symbol.stringValue(), row.level, row.note,
                                  in.foregroundColor.colorValue(), row.color,
                                  alignmentOf(in.textAlign)});
  });
}

void collectAndWrite(const ExportHost& host, const RowInputs& in, NotesFile& file,
                     const ExportSettings& settings) {
  writeHeaderRow(file);

  LevelTable table(settings.sources.fillText.view(), settings.sources.separator.view());
  IntTextCache colorTexts;
  const LevelSink sink{table, host.prices, host.log, colorTexts};
  collectSlotLevels(host.slots, sink);
  for (std::int32_t chart : settings.charts) {
    collectChartDrawings(host.drawings, chart, sink, settings.sources);
  }

  writeLevelRows(sink, file, in);
  file.finish();
  logLine<kOutLine>(host.log, kProgressLine);
}

// From the start line to the finished file. A file that could not be
// finished is given up (its temporary file removed) before its error is logged.
void runExport(const ExportHost& host, const RowInputs& in, const ExportSettings& settings) {
  const std::string_view fileName = settings.fileName.view();
  try {
    logLine<kInLine>(host.log, kProgressLine);
    NotesFile file = createNotesFile(host.log, settings.fileName.c_str());
    if (!file.isOpen()) return;
    collectAndWrite(host, in, file, settings);
  } catch (const NotesFileWriteError&) {
    logLine<kNotWrittenLine>(host.log, kErrorLine, fileName);
  } catch (const NotesFileReplaceError& error) {
    logLine<kNotReplacedLine>(host.log, kErrorLine, fileName, error.systemError());
  }
}

}  // namespace

void exportNotes(StudyInterface& sc, const FixedInputs& in) {
  if (exportRunning) {
    sc.logMessage(kExportSkippedText, kErrorLine);
    return;
  }
  const RunningExport running;
  try {
    // Any host call may replace an input's text: the export keeps what the
    // pick began with, the file name included.
    const ExportSettings settings = readSettings(in);
    runExport(ExportHost(sc), rowInputsOf(in), settings);
  } catch (const std::bad_alloc&) {
    sc.logMessage(kExportOutOfMemoryText, kErrorLine);
  }
}
