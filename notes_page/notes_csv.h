#pragma once
// Reads a notes file: rows of quoted fields ("" inside a field stands for one
// quote, a line break inside one is part of it), joined by commas, each row
// ended by CR LF, the first row the header. The study writes files such as
// these; hostsim, the viewer and the fuzz targets read them back here.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The header row the study writes, CR LF included (234 bytes).
inline constexpr char kNotesHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";
static_assert(sizeof kNotesHeaderRow - 1 == 234);
constexpr std::size_t kNotesFields = 12;

// One row as it was read, however broken.
struct NotesRecord {
  std::size_t row = 0;     // 0 for the header row, 1 for the first row after it
  std::size_t offset = 0;  // of its first byte in the file
  std::vector<std::string> fields;
  bool allQuoted = true;              // every field stood between quotes
  std::vector<std::string> problems;  // how it breaks the row syntax, in words
};

// Every row of the bytes in file order. A broken row ends at the next line
// end, so the rows after it are read as they stand.
std::vector<NotesRecord> readNotesRecords(const std::string& bytes);

struct NotesTable {
  std::vector<std::string> header;             // the column names of the first row
  std::vector<std::vector<std::string>> rows;  // each with as many fields as the header
};

// nullopt when the bytes are not such a file.
std::optional<NotesTable> readNotesTable(const std::string& bytes);

// Empty when the bytes are the study's header row and rows of exactly twelve
// fields; otherwise what is wrong, and where.
std::string notesFileProblem(const std::string& bytes);

// The columns of a row by position, as the header names them.
enum NotesColumn : std::size_t {
  kSymbolColumn = 0,
  kPriceColumn = 1,
  kNoteColumn = 2,
  kForegroundColumn = 3,
  kBackgroundColumn = 4,
  kAlignmentColumn = 5,
};
