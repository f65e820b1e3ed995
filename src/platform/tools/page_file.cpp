#include "platform/tools/page_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/tools/system_error.h"

namespace platform {

namespace {

// "ESM5.html~0.tmp": beside the page whatever the name's form, and never
// taken for a page by its extension.
constexpr char kTemporarySuffix[] = "~0.tmp";
constexpr std::size_t kDigitFromEnd = 5;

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

// A temporary file that an earlier run left behind is passed by, not removed:
// the name may as well be another program's.
NewFile createTemporaryFile(std::string& temporaryName) {
  NewFile file{kInvalidFile, true};
  for (char digit = '0'; digit <= '9' && file.nameTaken; ++digit) {
    temporaryName[temporaryName.size() - kDigitFromEnd] = digit;
    clearSystemError();
    file = createFile(temporaryName.c_str());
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
  std::string temporaryName = std::string(name) + kTemporarySuffix;
  const NewFile file = createTemporaryFile(temporaryName);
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
