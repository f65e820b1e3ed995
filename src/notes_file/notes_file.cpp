#include "notes_file/notes_file.h"

#include <cstring>
#include <optional>

#include "host/log_line.h"
#include "log_texts/log_texts.h"
#include "notes_columns/notes_columns.h"
#include "notes_file/notes_file_name.h"
#include "platform/heap_allocator.h"
#include "text/word_at_a_time.h"

namespace {

// The columns after kAlignmentColumn are always empty.
const char kEmptyColumns[] = ",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
static_assert(sizeof(kEmptyColumns) - 1 == 3 * (kNotesFields - kAlignmentColumn - 1) + 2);

constexpr LinePattern kCreatedLine = linePattern(kFileCreatedText);
constexpr LinePattern kNotCreatedLine = linePattern(kFileNotCreatedText);
constexpr LinePattern kAliasLine = linePattern(kAliasText);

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

inline bool holdsQuote(std::uint32_t word) { return wordHolds(word, '"'); }

inline void storeWord(char* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); }

// The text of at most kShortText bytes in quotes, copied in the same word moves
// that look for a quote in it (words that may overlap, covering every byte).
// Null, with nothing written, when it holds a quote.
inline char* putQuoteFreeShort(char* out, const char* in, std::size_t size) {
  char* const text = out + 1;
  if (size > 8) {
    const std::uint32_t first = loadWord(in);
    const std::uint32_t second = loadWord(in + 4);
    const std::uint32_t third = loadWord(in + size - 8);
    const std::uint32_t last = loadWord(in + size - 4);
    if (holdsQuote(first) || holdsQuote(second) || holdsQuote(third) || holdsQuote(last)) {
      return nullptr;
    }
    storeWord(text, first);
    storeWord(text + 4, second);
    storeWord(text + size - 8, third);
    storeWord(text + size - 4, last);
  } else if (size >= 4) {
    const std::uint32_t first = loadWord(in);
    const std::uint32_t last = loadWord(in + size - 4);
    if (holdsQuote(first) || holdsQuote(last)) return nullptr;
    storeWord(text, first);
    storeWord(text + size - 4, last);
  } else if (size > 0) {
    // The first, middle and last bytes are every byte.
    const std::size_t middle = size / 2;
    if (in[0] == '"' || in[middle] == '"' || in[size - 1] == '"') return nullptr;
    text[0] = in[0];
    text[middle] = in[middle];
    text[size - 1] = in[size - 1];
  }
  *out = '"';
  text[size] = '"';
  return text + size + 1;
}

// The same for any text; inline, for most texts are short and hold no quote.
inline char* putQuoted(char* out, std::string_view text) {
  if (text.size() <= kShortText) {
    if (char* const end = putQuoteFreeShort(out, text.data(), text.size())) return end;
  }
  return putQuotedRuns(out, text);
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

}  // namespace

void NotesFile::finish() {
  const platform::CommitResult result = file_.commit();
  switch (result.outcome) {
    case platform::CommitOutcome::kReplaced:
      return;
    case platform::CommitOutcome::kNotWritten:
      throw NotesFileWriteError();
    case platform::CommitOutcome::kNotReplaced:
      break;
  }
  throw NotesFileReplaceError(result.error);
}

namespace {

// Why a name may not become the notes file.
struct Refusal {
  const char* reason;     // the line that says why; null when the system's refusal needs none
  const char* aliasOf;    // set instead for an alias: the last part of the file it reaches
};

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
      return Refusal{kNotADiskFileText, nullptr};
    case platform::TargetState::kUnavailable:
      break;
  }
  return Refusal{nullptr, nullptr};
}

void logRefusal(const LogSink& log, const char* name, const Refusal& refused) {
  if (refused.aliasOf != nullptr) {
    logLine<kAliasLine>(log, kErrorLine, std::string_view(name), std::string_view(refused.aliasOf));
  } else if (refused.reason != nullptr) {
    log.write(refused.reason, kErrorLine);
  }
}

}  // namespace

NotesFile createNotesFile(const LogSink& log, const char* name) {
  char longName[platform::kPathRoom];
  const std::optional<Refusal> refused = refusal(name, longName);
  // The study reads no file: only the target and its folder's leftovers are judged.
  platform::ReplacingFile file;
  const platform::OpenOutcome outcome =
      refused ? platform::OpenOutcome::kFailed : file.open(name, lastPartStart(name), kTemporaryStem);
  if (file.isOpen()) {
    logLine<kCreatedLine>(log, kProgressLine, std::string_view(name));
    return NotesFile(std::move(file));
  }
  logLine<kNotCreatedLine>(log, kErrorLine, std::string_view(name));
  if (refused) logRefusal(log, name, *refused);
  if (outcome == platform::OpenOutcome::kNamesTaken) log.write(kNamesTakenText, kErrorLine);
  return NotesFile();
}

void writeHeaderRow(NotesFile& file) { file.write(kNotesHeaderRow, sizeof(kNotesHeaderRow) - 1); }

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
