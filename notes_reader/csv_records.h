#pragma once
// Records of a CSV text as RFC 4180 readers take them: a field in quotes may
// hold the separator, line breaks and "" for one quote; a field without
// quotes runs to the next separator or line end; a record ends with CR LF,
// LF or CR, or with the text.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

enum class LineEnd { kCrLf, kLf, kCr, kNone };

// What a record is beside its fields.
struct CsvShape {
  std::size_t offset = 0;  // of its first byte in the text
  std::size_t quotedFields = 0;
  LineEnd end = LineEnd::kNone;
  bool unclosedQuote = false;   // a quote never closed: its field ends at the line end
  bool textAfterQuote = false;  // "a"b: kept, as other readers keep it
};

struct CsvRecord : CsvShape {
  std::vector<std::string> fields;
};

// A record whose fields are views: into the text where a field's bytes are
// its text, as they nearly always are; into a string of the deque where they
// are not (a doubled quote, text after the closing one). A file of a million
// rows then copies no field and asks for no storage per row.
struct CsvRecordView : CsvShape {
  std::vector<std::string_view> fields;
};

// The record that starts at `at`; `at` is left past its line end.
CsvRecord readCsvRecord(std::string_view text, std::size_t& at, char separator);

// The same as views, the texts of fields unescaped kept in `unescaped`
// (whose strings never move); the storage of `record`'s fields is reused.
void readCsvRecord(std::string_view text, std::size_t& at, char separator, CsvRecordView& record,
                   std::deque<std::string>& unescaped);

// How many of the separator stand outside quotes in the first record at `at`.
std::size_t separatorsInRecord(std::string_view text, std::size_t at, char separator);
