#pragma once
// The notes file in the importing application's format: a header row of twelve
// quoted column names, then one row per level, every row ending in CR LF.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

#include "host/host_seam.h"
#include "platform/replacing_file.h"

// A write or the closing write-back failed; the file must not pass for
// complete. It carries no text of its own, so raising it needs no memory.
class NotesFileWriteError : public std::exception {
 public:
  const char* what() const noexcept override { return "notes file write failed"; }
};

// The finished file could not take the target's place.
class NotesFileReplaceError : public std::exception {
 public:
  explicit NotesFileReplaceError(std::uint32_t systemError) : systemError_(systemError) {}
  const char* what() const noexcept override { return "notes file replacement failed"; }
  std::uint32_t systemError() const { return systemError_; }

 private:
  std::uint32_t systemError_;
};

// The open temporary file that becomes the notes file. finish() puts a
// complete file in the target's place; until then the target is untouched,
// and a file that goes out of use unfinished is closed and removed.
class NotesFile {
 public:
  NotesFile() = default;
  explicit NotesFile(platform::ReplacingFile file) : file_(std::move(file)) {}

  bool isOpen() const { return file_.isOpen(); }
  // Appends the bytes with one write call; throws NotesFileWriteError when not all arrive.
  // Inline, so that a row costs no call of its own besides the system's write.
  void write(const char* data, std::size_t size) {
    static_assert(sizeof(std::size_t) == sizeof(std::uint32_t), "a size fits one write call");
    if (!file_.write(data, static_cast<std::uint32_t>(size))) throw NotesFileWriteError();
  }
  // Flushes the file to the disk, closes it and moves it over the target.
  // Throws NotesFileWriteError when the flush or the close fails,
  // NotesFileReplaceError when the move does; the temporary file is then
  // removed and the target is as it was.
  void finish();

 private:
  platform::ReplacingFile file_;
};

// The temporary file's last part, in the target's folder, is the stem, a
// digit and ".tmp": "~eq0.tmp", or up to "~eq9.tmp" while the first names
// are taken. Short, so that the target's own last part may take all the
// characters Windows allows.
constexpr char kTemporaryStem[] = "~eq";

// Checks the name, that the target can be replaced and that the name is its
// own long name (not an 8.3 alias of another file), then creates the
// temporary file beside it, always a new file, and logs the outcome: "File
// created in Data directory : <name>" or, with flag 1, "Error creating output
// data file : <name>", followed by the reason when the name was refused or
// every temporary name was taken. The
// result is not open on failure, and then no file was made. Throws
// std::bad_alloc.
NotesFile createNotesFile(const LogSink& log, const char* name);

// The 234-byte header row.
void writeHeaderRow(NotesFile& file);

// Room on the stack for the rows of nearly every export; a longer one gets a heap block.
constexpr std::size_t kStackRow = 512;

// The fields of one level row.
struct RowFields {
  std::string_view symbol;
  std::string_view level;
  std::string_view note;
  std::int32_t foregroundColor;  // 0x00BBGGRR
  std::int32_t levelColor;       // 0x00BBGGRR
  std::string_view alignment;
};

// Writes the level's row whole, whatever its length, with one write call. A
// double quote inside a text is doubled so that no text can break the row.
// Throws NotesFileWriteError, and std::bad_alloc for a row too long for the stack.
void writeLevelRow(NotesFile& file, const RowFields& fields);

// The most bytes the row of `fields` can take, its CR LF included.
inline std::size_t longestLevelRow(const RowFields& f) {
  // The quotes, commas, colours and empty columns of a row.
  constexpr std::size_t kFixedRowCharacters = 51;
  // Every character of a text may be a quote, which is written twice.
  const std::size_t texts = f.symbol.size() + f.level.size() + f.note.size() + f.alignment.size();
  return 2 * texts + kFixedRowCharacters;
}
// Writes that row into `row`, which holds longestLevelRow bytes; its length,
// without a terminator.
std::size_t formatLevelRow(const RowFields& fields, char* row);
