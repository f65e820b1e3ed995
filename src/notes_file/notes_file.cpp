#include "notes_file/notes_file.h"

#include <cstring>
#include <optional>

#include "notes_file/notes_file_name.h"
#include "platform/heap_allocator.h"
#include "text/log_line.h"
#include "text/short_text.h"

namespace {

const char kHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";
static_assert(sizeof(kHeaderRow) - 1 == 234);

// Columns 7 to 12 are always empty.
const char kEmptyColumns[] = ",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

constexpr LinePattern kCreatedLine = linePattern("File created in Data directory : %s");
constexpr LinePattern kNotCreatedLine = linePattern("Error creating output data file : %s");

// Room for the rows of nearly every export; a longer one gets a heap block.
constexpr std::size_t kStackRow = 512;

// The text in quotes, each quote inside written twice: copied in runs up to
// each quote.
char* putQuotedRuns(char* out, std::string_view text) {
  *out++ = '"';
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const void* quote = std::memchr(at, '"', static_cast<std::size_t>(end - at));
    const char* const runEnd = quote != nullptr ? static_cast<const char*>(quote) + 1 : end;
    std::memcpy(out, at, static_cast<std::size_t>(runEnd - at));
    out += runEnd - at;
    if (quote != nullptr) *out++ = '"';
    at = runEnd;
  }
  *out++ = '"';
  return out;
}

// The same; inline, for most texts are short and hold no quote: one copy.
inline char* putQuoted(char* out, std::string_view text) {
  if (text.size() > kShortText || shortTextHolds(text.data(), text.size(), '"')) {
    return putQuotedRuns(out, text);
  }
  *out++ = '"';
  copyBytes(out, text.data(), text.size());
  out += text.size();
  *out++ = '"';
  return out;
}

// The two hex digits of every byte.
struct HexPairs {
  char digits[2 * 256];
  constexpr HexPairs() : digits() {
    const char hex[] = "0123456789abcdef";
    for (int byte = 0; byte < 256; ++byte) {
      digits[2 * byte] = hex[byte >> 4];
      digits[2 * byte + 1] = hex[byte & 0xF];
    }
  }
};
constexpr HexPairs kHexPairs;

// "#rrggbb" from a 0x00BBGGRR word; the high byte is ignored.
char* putColor(char* out, std::int32_t color) {
  const auto bits = static_cast<std::uint32_t>(color);
  *out++ = '"';
  *out++ = '#';
  for (int shift = 0; shift < 24; shift += 8) {
    std::memcpy(out, kHexPairs.digits + 2 * ((bits >> shift) & 0xFF), 2);
    out += 2;
  }
  *out++ = '"';
  return out;
}

// The quotes, commas, colours and empty columns of a row.
constexpr std::size_t kFixedRowCharacters = 51;

}  // namespace

void NotesFile::write(const char* data, std::size_t size) {
  static_assert(sizeof(std::size_t) == sizeof(std::uint32_t), "a size fits one write call");
  if (!platform::writeFile(handle_, data, static_cast<std::uint32_t>(size))) {
    throw NotesFileWriteError();
  }
}

void NotesFile::finish() {
  const bool closed = platform::closeFile(handle_);
  handle_ = platform::kInvalidFile;
  if (!closed) {
    platform::removeFile(temporaryName_.c_str());
    throw NotesFileWriteError();
  }
  const std::uint32_t error = platform::replaceFile(temporaryName_.c_str(), targetName_);
  if (error != 0) {
    platform::removeFile(temporaryName_.c_str());
    throw NotesFileReplaceError(error);
  }
}

void NotesFile::discard() noexcept {
  if (!isOpen()) return;
  platform::closeFile(handle_);
  handle_ = platform::kInvalidFile;
  platform::removeFile(temporaryName_.c_str());
}

namespace {

// Nothing when the name may become the notes file; else the line that says
// why, or null when the system's refusal needs none.
std::optional<const char*> refusal(const char* name) {
  const NameVerdict verdict = judgeNotesFileName(name);
  if (verdict != NameVerdict::kAccepted) return refusalText(verdict);
  switch (platform::probeTarget(name)) {
    case platform::TargetState::kAbsent:
    case platform::TargetState::kReplaceable:
      return std::nullopt;
    case platform::TargetState::kNotADiskFile:
      return "File name refused: it is not a file on disk";
    case platform::TargetState::kUnavailable:
      break;
  }
  return nullptr;
}

NotesFile createTemporaryFile(const char* name) {
  OwnedText temporaryName({name, kTemporarySuffix});
  const platform::FileHandle handle = platform::createFile(temporaryName.c_str());
  if (handle == platform::kInvalidFile) return NotesFile();
  return NotesFile(handle, std::move(temporaryName), name);
}

}  // namespace

NotesFile createNotesFile(const LogSink& log, const char* name) {
  const std::optional<const char*> reason = refusal(name);
  NotesFile file = reason ? NotesFile() : createTemporaryFile(name);
  if (file.isOpen()) {
    logLine<kCreatedLine>(log, kProgressLine, std::string_view(name));
    return file;
  }
  logLine<kNotCreatedLine>(log, kErrorLine, std::string_view(name));
  if (reason && *reason != nullptr) log.write(*reason, kErrorLine);
  return file;
}

void writeHeaderRow(NotesFile& file) { file.write(kHeaderRow, sizeof(kHeaderRow) - 1); }

std::size_t longestLevelRow(const RowFields& f) {
  // Every character of a text may be a quote, which is written twice.
  const std::size_t texts = f.symbol.size() + f.level.size() + f.note.size() + f.alignment.size();
  return 2 * texts + kFixedRowCharacters;
}

std::size_t formatLevelRow(const RowFields& f, char* row) {
  char* out = putQuoted(row, f.symbol);
  *out++ = ',';
  out = putQuoted(out, f.level);
  *out++ = ',';
  out = putQuoted(out, f.note);
  *out++ = ',';
  out = putColor(out, f.foregroundColor);
  *out++ = ',';
  out = putColor(out, f.levelColor);
  *out++ = ',';
  out = putQuoted(out, f.alignment);
  std::memcpy(out, kEmptyColumns, sizeof(kEmptyColumns) - 1);
  return static_cast<std::size_t>(out - row) + sizeof(kEmptyColumns) - 1;
}

void writeLevelRow(NotesFile& file, const RowFields& fields) {
  const std::size_t room = longestLevelRow(fields);
  char onStack[kStackRow];
  HeapPointer<char> onHeap;
  char* row = onStack;
  if (room > kStackRow) {
    onHeap.reset(static_cast<char*>(heapBlock(room)));
    row = onHeap.get();
  }
  file.write(row, formatLevelRow(fields, row));
}
