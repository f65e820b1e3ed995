#pragma once
// The notes file in the importing application's format: a header row of twelve
// quoted column names, then one row per level, every row ending in CR LF.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "host/input_record.h"
#include "host/study_interface.h"
#include "platform/file.h"

// A write that failed or fell short; the file must not pass for complete.
// It carries no text of its own, so raising it needs no memory.
class NotesFileWriteError : public std::exception {
 public:
  const char* what() const noexcept override { return "notes file write failed"; }
};

// Owns the open file. close() ends a complete file; a file that goes out of use
// still open was cut short by a failure and is removed, so that no partial
// export can pass for a complete one.
class NotesFile {
 public:
  // `name` must stay valid while the file is open.
  NotesFile(platform::FileHandle handle, const char* name) : handle_(handle), name_(name) {}
  NotesFile(NotesFile&& other) noexcept : handle_(other.handle_), name_(other.name_) {
    other.handle_ = platform::kInvalidFile;
  }
  NotesFile(const NotesFile&) = delete;
  NotesFile& operator=(const NotesFile&) = delete;
  NotesFile& operator=(NotesFile&&) = delete;
  ~NotesFile() { discard(); }

  bool isOpen() const { return handle_ != platform::kInvalidFile; }
  // Appends the bytes with one write call; throws NotesFileWriteError when not all arrive.
  void write(const char* data, std::size_t size);
  void close();

 private:
  void discard() noexcept;

  platform::FileHandle handle_;
  const char* name_;
};

// Creates (or empties) the file under `name`, as given, and logs the outcome:
// "File created in Data directory : <name>" or, with flag 1,
// "Error creating output data file : <name>". The result is not open on failure.
NotesFile createNotesFile(const StudyInterface& sc, const char* name);

// The 234-byte header row.
void writeHeaderRow(NotesFile& file);

// Logs the level, then writes its row whole, whatever its length, with one
// write call. A double quote inside a text is doubled so that no text can
// break the row. Both texts are zero-terminated. Throws NotesFileWriteError,
// and std::bad_alloc for a row too long for the stack.
void writeLine(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
               const InputRecord& foregroundColor, const InputRecord& textAlign,
               std::string_view note, std::string_view level, std::int32_t color);

// The fields of one level row.
struct RowFields {
  std::string_view symbol;
  std::string_view level;
  std::string_view note;
  std::int32_t foregroundColor;  // 0x00BBGGRR
  std::int32_t levelColor;       // 0x00BBGGRR
  std::string_view alignment;
};

// The most bytes the row of writeLine can take, its CR LF included.
std::size_t longestLevelRow(const RowFields& fields);
// Writes that row into `row`, which holds longestLevelRow bytes; its length,
// without a terminator.
std::size_t formatLevelRow(const RowFields& fields, char* row);
