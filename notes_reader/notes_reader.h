#pragma once
// Reads a notes file as a trader may hold it: as the study wrote it, or saved
// again by a spreadsheet or an editor (quotes dropped, LF line ends, a UTF-8
// byte-order mark, semicolons with a first line "sep=;", columns in another
// order or letter case). A file is one when its header names the columns
// "Symbol" and "Price Level"; what else differs from the study's file is kept
// for the checks to name.

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes_reader/csv_records.h"
#include "notes_columns/notes_columns.h"

// One row after the header, its fields by the study's columns.
struct NotesRow {
  std::size_t number = 0;  // 1 for the line after the header; blank lines count
  std::size_t offset = 0;  // of its first byte in the file
  // Into the bytes read or the file's unescaped texts; empty where the file
  // lacks the column.
  std::array<std::string_view, kShownColumns> fields;
  std::size_t fieldCount = 0;                     // as the file holds them
  bool allQuoted = false;
  LineEnd end = LineEnd::kCrLf;
  bool unclosedQuote = false;
  bool textAfterQuote = false;
};

constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

struct NotesFile {
  bool byteOrderMark = false;
  bool separatorLine = false;  // a first line "sep=;" before the header
  char separator = ',';
  bool studyHeader = false;    // the header row as the study writes it, byte for byte
  CsvRecord header;
  std::array<std::size_t, kNotesFields> columnAt{};  // field of each study column, or kNoColumn
  std::vector<std::string> unknownColumns;
  std::vector<NotesRow> rows;
  std::vector<std::size_t> blankLines;  // their row numbers
  std::deque<std::string> unescapedTexts;  // of the fields whose bytes are not their text
};

struct NotesReading {
  std::optional<NotesFile> file;
  std::string firstLine;  // of a file refused, its first line (at most 120 bytes)
};

// nullopt in `file` when the bytes have no header naming "Symbol" and
// "Price Level". The rows' fields view the bytes: they must outlive the file.
NotesReading readNotes(const std::string& bytes);
NotesReading readNotes(const std::string&& bytes) = delete;

// Empty when the bytes are the study's header row and rows of exactly twelve
// quoted fields, each ended by CR LF; otherwise what is wrong, and where.
std::string notesFileProblem(const std::string& bytes);

struct NotesTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // twelve fields each
};

// The rows of a file written as the study writes it; nullopt for any other.
std::optional<NotesTable> readNotesTable(const std::string& bytes);
