#include "platform/tools/page_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "names/file_name_rule.h"
#include "names/windows_names.h"
#include "platform/file.h"
#include "platform/lead_byte.h"
#include "platform/tools/system_error.h"

namespace platform {

namespace {

// "~eqv0.tmp" in the page's folder: short, so that the page's own last part
// may take all the characters the system allows, and never taken for a page
// by its extension.
constexpr char kTemporaryStem[] = "~eqv";
constexpr char kTemporaryExtension[] = ".tmp";

// writeFile takes a 32-bit size.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

WholeFileResult failed(std::uint32_t error) { return {WholeFileOutcome::kFailed, error}; }

// What must not be replaced is refused before anything is created. A link is
// judged by what it leads to, and only opened: it is replaced all the same.
std::optional<WholeFileResult> refusal(const char* name) {
  clearSystemError();
  switch (probeTarget(name)) {
    case TargetState::kAbsent:
    case TargetState::kReplaceable:
      return std::nullopt;
    case TargetState::kNotADiskFile:
      return WholeFileResult{WholeFileOutcome::kNotADiskFile, 0};
    case TargetState::kUnavailable:
      break;
  }
  return failed(lastSystemError());
}

// The names are tried in turn while each is taken by what cannot be removed
// (a leftover another program holds); any other failure ends the search.
NewFile createTemporaryFile(const char* page, std::string& temporaryName) {
  const std::string_view name(page);
  const std::size_t lastPart = names::lastPartStart(name, isLeadByte);
  NewFile file{kInvalidFile, true};
  for (char digit = '0'; digit <= '9' && file.nameTaken; ++digit) {
    const std::string part = std::string(kTemporaryStem) + digit + kTemporaryExtension;
    // Letter case is no difference to Windows: a page named like a
    // temporary file is never taken for one.
    if (names::sameIgnoringCase(part, name.substr(lastPart))) continue;
    temporaryName = std::string(name.substr(0, lastPart)) + part;
    clearSystemError();
    file = createFileOverLeftover(temporaryName.c_str());
  }
  return file;
}

bool writeAll(FileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), kLargestWrite);
    if (!writeFile(file, bytes.data(), static_cast<std::uint32_t>(size))) return false;
    bytes.remove_prefix(size);
  }
  return true;
}

// The bytes reach the disk before the name does: the move alone is made
// durable, not the data it points to. The handle is gone either way.
WholeFileResult writeAndClose(FileHandle file, std::string_view bytes) {
  clearSystemError();
  const bool written = writeAll(file, bytes) && flushFile(file);
  const std::uint32_t writeError = lastSystemError();
  clearSystemError();
  const bool closed = closeFile(file);
  if (!written) return failed(writeError);
  if (!closed) return failed(lastSystemError());
  return {WholeFileOutcome::kWritten, 0};
}

}  // namespace

WholeFileResult writeWholeFile(const char* name, std::string_view bytes) {
  if (const std::optional<WholeFileResult> refused = refusal(name)) return *refused;
  std::string temporaryName;
  const NewFile file = createTemporaryFile(name, temporaryName);
  if (file.handle == kInvalidFile) return failed(lastSystemError());
  WholeFileResult result = writeAndClose(file.handle, bytes);
  if (result.outcome == WholeFileOutcome::kWritten) {
    const std::uint32_t error = replaceFile(temporaryName.c_str(), name);
    if (error != 0) result = failed(error);
  }
  if (result.outcome != WholeFileOutcome::kWritten) removeFile(temporaryName.c_str());
  return result;
}

}  // namespace platform
