#include "notes_file/notes_file.h"

#include <cstring>
#include <optional>

#include "notes_file/notes_file_name.h"
#include "platform/windows_names.h"
#include "text/heap_allocator.h"
#include "text/log_line.h"

namespace {

const char kHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";
static_assert(sizeof(kHeaderRow) - 1 == 234);

// Columns 7 to 12 are always empty.
const char kEmptyColumns[] = ",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

constexpr LinePattern kWriteLineLine = linePattern("writeLine level[%s] color[%i] text[%s]");

// Room for the rows of nearly every export; a longer one gets a heap block.
constexpr std::size_t kStackRow = 512;

// Copied in runs up to each quote, which is written twice.
char* putQuoted(char* out, std::string_view text) {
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

// "#rrggbb" from a 0x00BBGGRR word; the high byte is ignored.
char* putColor(char* out, std::int32_t color) {
  static const char kHex[] = "0123456789abcdef";
  const auto bits = static_cast<std::uint32_t>(color);
  *out++ = '"';
  *out++ = '#';
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned byte = (bits >> shift) & 0xFF;
    *out++ = kHex[byte >> 4];
    *out++ = kHex[byte & 0xF];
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
  // The data reaches the disk before the name does: the move alone is made
  // durable, not the bytes it points to.
  const bool flushed = platform::flushFile(handle_);
  const bool closed = platform::closeFile(handle_);
  handle_ = platform::kInvalidFile;
  if (!flushed || !closed) {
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

// Why a name may not become the notes file.
struct Refusal {
  const char* reason;     // the line that says why; null when the system's refusal needs none
  const char* aliasOf;    // set instead for an alias: the last part of the file it reaches
};

// Letter case is no difference: Windows finds the file either way.
bool isOwnLastPart(std::string_view name, std::string_view longName) {
  return platform::sameIgnoringCase(name.substr(lastPartStart(name)),
                                    longName.substr(lastPartStart(longName)));
}

// An existing target is judged by the name it has on disk: an 8.3 alias
// (SETTIN~1.CSV) would otherwise lead the .csv rule to another file.
std::optional<Refusal> aliasRefusal(const char* name, char (&longName)[platform::kPathRoom]) {
  if (!platform::longPathName(name, longName)) return Refusal{nullptr, nullptr};
  if (isOwnLastPart(name, longName)) return std::nullopt;
  return Refusal{nullptr, longName + lastPartStart(longName)};
}

// Nothing when the name may become the notes file.
std::optional<Refusal> refusal(const char* name, char (&longName)[platform::kPathRoom]) {
  const NameVerdict verdict = judgeNotesFileName(name);
  if (verdict != NameVerdict::kAccepted) return Refusal{refusalText(verdict), nullptr};
  switch (platform::probeTarget(name)) {
    case platform::TargetState::kAbsent:
      return std::nullopt;
    case platform::TargetState::kReplaceable:
      return aliasRefusal(name, longName);
    case platform::TargetState::kNotADiskFile:
      return Refusal{"File name refused: it is not a file on disk", nullptr};
    case platform::TargetState::kUnavailable:
      break;
  }
  return Refusal{nullptr, nullptr};
}

// A new file under the name. A leftover there (of an export that was killed)
// is removed first, which removes a link and never its target.
platform::NewFile createOwnFile(const char* name) {
  const platform::NewFile file = platform::createFile(name);
  if (file.handle != platform::kInvalidFile || !file.nameTaken) return file;
  if (!platform::removeFile(name)) return file;
  return platform::createFile(name);
}

// The names are tried in turn while each is taken by what cannot be removed
// (a leftover another program holds); any other failure ends the search.
NotesFile createTemporaryFile(const char* name) {
  const std::string_view folder(name, lastPartStart(name));
  for (char digit = '0'; digit <= '9'; ++digit) {
    OwnedText temporaryName({folder, kTemporaryStem, {&digit, 1}, kTemporaryExtension});
    const platform::NewFile file = createOwnFile(temporaryName.c_str());
    if (file.handle != platform::kInvalidFile) {
      return NotesFile(file.handle, std::move(temporaryName), name);
    }
    if (!file.nameTaken) break;
  }
  return NotesFile();
}

void logRefusal(const StudyInterface& sc, const char* name, const Refusal& refused) {
  if (refused.aliasOf != nullptr) {
    logLine(sc, kErrorLine, "File name refused: %s is another name of %s", name,
            refused.aliasOf);
  } else if (refused.reason != nullptr) {
    sc.logMessage(refused.reason, kErrorLine);
  }
}

}  // namespace

NotesFile createNotesFile(const StudyInterface& sc, const char* name) {
  char longName[platform::kPathRoom];
  const std::optional<Refusal> refused = refusal(name, longName);
  NotesFile file = refused ? NotesFile() : createTemporaryFile(name);
  if (file.isOpen()) {
    logLine(sc, kProgressLine, "File created in Data directory : %s", name);
    return file;
  }
  logLine(sc, kErrorLine, "Error creating output data file : %s", name);
  if (refused) logRefusal(sc, name, *refused);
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

void writeLine(const StudyInterface& sc, NotesFile& file, const InputRecord& symbol,
               const InputRecord& foregroundColor, const InputRecord& textAlign,
               std::string_view note, std::string_view level, std::int32_t color) {
  logLine<kWriteLineLine>(sc, kProgressLine, level, color, note);
  const char* alignment = textAlign.selectedItemText != nullptr ? textAlign.selectedItemText : "";
  const RowFields fields{symbol.stringValue(), level, note, foregroundColor.colorValue(), color,
                         alignment};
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
