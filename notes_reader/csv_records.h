#pragma once
// Records of a CSV text as RFC 4180 readers take them: a field in quotes may
// hold the separator, line breaks and "" for one quote; a field without
// quotes runs to the next separator or line end; a record ends with CR LF,
// LF or CR, or with the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class LineEnd { kCrLf, kLf, kCr, kNone };

struct CsvRecord {
  std::size_t offset = 0;  // of its first byte in the text
  std::vector<std::string> fields;
  std::size_t quotedFields = 0;
  LineEnd end = LineEnd::kNone;
  bool unclosedQuote = false;   // a quote never closed: its field ends at the line end
  bool textAfterQuote = false;  // "a"b: kept, as other readers keep it
};

// The record that starts at `at`; `at` is left past its line end.
CsvRecord readCsvRecord(std::string_view text, std::size_t& at, char separator);

// The same into `record`, whose fields' storage it reuses: a file of a
// million rows asks for no storage per row.
void readCsvRecord(std::string_view text, std::size_t& at, char separator, CsvRecord& record);

// How many of the separator stand outside quotes in the first record at `at`.
std::size_t separatorsInRecord(std::string_view text, std::size_t at, char separator);
