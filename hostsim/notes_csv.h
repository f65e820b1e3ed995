#pragma once
// Reads back a notes file the study wrote: rows of quoted fields ("" inside a
// field stands for one quote), joined by commas, each ended by CR LF.

#include <optional>
#include <string>
#include <vector>

namespace hostsim {

struct NotesTable {
  std::vector<std::string> header;             // the column names of the first row
  std::vector<std::vector<std::string>> rows;  // each with as many fields as the header
};

// nullopt when the bytes are not such a file.
std::optional<NotesTable> readNotesTable(const std::string& bytes);

// The columns of a row by position, as the header names them.
enum NotesColumn : std::size_t {
  kSymbolColumn = 0,
  kPriceColumn = 1,
  kNoteColumn = 2,
  kForegroundColumn = 3,
  kBackgroundColumn = 4,
  kAlignmentColumn = 5,
};

}  // namespace hostsim
