#pragma once
// Every text the module writes to the host's message log, in one place: the
// user's guide lists them, and hostsim reads where a level came from out of
// them (tests/log_texts_test.cpp holds both to these). A pattern's
// conversions are filled in by the module's line formatter.

// The export run, in the order of a normal export.
inline constexpr char kExportInText[] = "export:in";
inline constexpr char kFileCreatedText[] = "File created in Data directory : %s";
inline constexpr char kSlotText[] =
    "processing level number %i, chart %i, study %i,subgraph %i,arraysize %i";
inline constexpr char kChartText[] = "processing graph for char number %i";
inline constexpr char kLineDrawnText[] = "line drawn : %0.f color : %i text : %s";
inline constexpr char kRayDrawnText[] = "line ray drawn : %0.f color : %i text : %s";
inline constexpr char kFoundRectText[] = "found rect[%0.2f,%0.2f] color[%i] text[%s]";
inline constexpr char kUpdateLevelsText[] = "updateLevels level[%s] color[%i] text[%s]";
inline constexpr char kWriteLineText[] = "writeLine level[%s] color[%i] text[%s]";
inline constexpr char kExportOutText[] = "export:out";

// Errors, logged with flag 1.
inline constexpr char kFileNotCreatedText[] = "Error creating output data file : %s";
inline constexpr char kOutsideDataDirectoryText[] =
    "File name refused: it leads outside the Data directory";
inline constexpr char kDeviceNameText[] = "File name refused: it names a device, not a file";
inline constexpr char kHoldsColonText[] = "File name refused: it holds a colon";
inline constexpr char kEndsInDotOrBlankText[] =
    "File name refused: a part of it ends in a dot or a blank";
inline constexpr char kNotCsvText[] = "File name refused: only .csv files are written";
inline constexpr char kAliasText[] = "File name refused: %s is another name of %s";
inline constexpr char kNamesTakenText[] =
    "Temporary names ~eq0.tmp to ~eq9.tmp in the file's folder are all taken by files that "
    "cannot be removed";
inline constexpr char kNotADiskFileText[] = "File name refused: it is not a file on disk";
inline constexpr char kNotWrittenText[] = "Error writing output data file : %s";
inline constexpr char kNotReplacedText[] =
    "Error replacing output data file : %s (system error %u)";
inline constexpr char kExportOutOfMemoryText[] = "Export failed: out of memory";
inline constexpr char kExportSkippedText[] = "Export skipped: an export is already running";
inline constexpr char kStudyOutOfMemoryText[] = "Export Quenlor failed: out of memory";
inline constexpr char kUnexpectedErrorText[] = "Export Quenlor failed: unexpected error";
inline constexpr char kFillStoppedText[] = "Single print fill stopped after %i levels";
inline constexpr char kMenuEntryFailedText[] = "Add ACS Chart Shortcut Menu Item failed";

// The whole catalogue, for the checks that hold the guide and hostsim to it.
inline constexpr const char* kAllLogTexts[] = {
    kExportInText,          kFileCreatedText,      kSlotText,
    kChartText,             kLineDrawnText,        kRayDrawnText,
    kFoundRectText,         kUpdateLevelsText,     kWriteLineText,
    kExportOutText,         kFileNotCreatedText,   kOutsideDataDirectoryText,
    kDeviceNameText,        kHoldsColonText,       kEndsInDotOrBlankText,
    kNotCsvText,            kAliasText,            kNamesTakenText,
    kNotADiskFileText,      kNotWrittenText,       kNotReplacedText,
    kExportOutOfMemoryText, kExportSkippedText,    kStudyOutOfMemoryText,
    kUnexpectedErrorText,   kFillStoppedText,      kMenuEntryFailedText,
};
