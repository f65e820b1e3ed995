#pragma once
// What would keep the importing application from placing the notes of a
// file, row by row, in plain words; and what only reads badly.

#include <string>
#include <vector>

#include "notes_page/notes_csv.h"
#include "notes_page/page_levels.h"
#include "viewer/file_texts.h"

namespace viewer {

// The bytes after a UTF-8 byte-order mark, or all of them when there is none.
std::string withoutByteOrderMark(const std::string& bytes);

// Empty when the rows are a notes file at all: a first row of quoted fields
// holding "Symbol" and "Price Level". Otherwise why not.
std::string notANotesFile(const std::vector<NotesRecord>& records);

struct ImportProblem {
  std::size_t row;   // 0 for the header row and the file as a whole
  std::string text;  // "row 4: the price \"52x1\" is not a number"
};

// Each problem with its row: a byte-order mark, a header other than the
// study's, a row that is not twelve quoted fields ended by CR LF, an empty or
// INVALID symbol, a price that is no number, a price text that an earlier row
// has. `records` are read from the bytes without their byte-order mark.
std::vector<ImportProblem> importProblems(const std::string& bytes,
                                          const std::vector<NotesRecord>& records,
                                          const FileTexts& texts);

// A note whose colours are below the readable contrast.
std::vector<std::string> readabilityWarnings(const std::vector<PageLevel>& levels);

}  // namespace viewer
