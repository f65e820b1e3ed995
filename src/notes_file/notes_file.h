#pragma once
// The notes file in the importing application's format: a header row of twelve
// quoted column names, then one row per level, every row ending in CR LF.

#include <cstdint>
#include <exception>

#include "host/host_string.h"
#include "host/input_record.h"
#include "host/study_interface.h"
#include "platform/file.h"
#include "text/heap_allocator.h"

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

// Logs the level, then writes its row whole, whatever its length. A double
// quote inside a text is doubled so that no text can break the row.
void writeLine(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
               const InputRecord& foregroundColor, const InputRecord& textAlign,
               const HostString& note, const HostString& level, std::int32_t color);

// The row of writeLine, without the log line. Throws std::bad_alloc.
HeapText formatLevelRow(const char* symbol, const char* level, const char* note,
                        std::int32_t foregroundColor, std::int32_t levelColor,
                        const char* alignment);
