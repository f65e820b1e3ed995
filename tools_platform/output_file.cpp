/*
 * Replaces a file as a whole: the target is probed, a temporary file is opened beside it, the
 * bytes are written there, and a commit moves it over the name. checkOutputFile goes through the
 * same helper as writeOutputFile for the first two steps, so both meet the same refusals. The
 * thread's system error code is shared state: it is cleared before a step and read straight after
 * its failure, and a system call put in between could replace it. Only the commit brings its own
 * code.
 */
#include "tools_platform/output_file.h"

#include <algorithm>
#include <optional>

#include "names/file_name_rule.h"
#include "platform/lead_byte.h"
#include "tools_platform/system_error.h"

namespace platform {

namespace {

// writeFile takes a 32-bit size.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

OutputResult failed(std::uint32_t error) { return {OutputOutcome::kFailed, error}; }

// What must not be replaced is refused before anything is created. A link is
// judged by what it leads to, and only opened: it is replaced all the same.
std::optional<OutputResult> refusal(const char* name) {
  // Without this, a probe that fails and sets no code would report an older failure's.
  clearSystemError();
  switch (probeTarget(name)) {
    case TargetState::kAbsent:
    case TargetState::kReplaceable:
      return std::nullopt;
    case TargetState::kNotADiskFile:
      return OutputResult{OutputOutcome::kNotADiskFile, 0};
    case TargetState::kUnavailable:
      break;
  }
  return failed(lastSystemError());
}

// Here kWritten means just that the temporary file is open; openOutput's callers go on from it.
OutputResult opened(OpenOutcome outcome) {
  switch (outcome) {
    case OpenOutcome::kOpen:
      return {OutputOutcome::kWritten, 0};
    case OpenOutcome::kNamesTaken:
      return {OutputOutcome::kNamesTaken, 0};
    case OpenOutcome::kKept:
      return {OutputOutcome::kKept, 0};
    case OpenOutcome::kFailed:
      break;
  }
  return failed(lastSystemError());
}

bool writeAll(ReplacingFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    // Keeps the cast below lossless. 2.5 GiB go out as 1, 1 and 0.5 GiB; empty bytes need no write
    // and count as written.
    const std::size_t size = std::min(bytes.size(), kLargestWrite);
    if (!file.write(bytes.data(), static_cast<std::uint32_t>(size))) return false;
    bytes.remove_prefix(size);
  }
  return true;
}

OutputResult committed(ReplacingFile& file) {
  const CommitResult result = file.commit();
  if (result.outcome == CommitOutcome::kReplaced) return {OutputOutcome::kWritten, 0};
  // The code comes from the commit's result, since the thread's may have changed by the time
  // commit returns.
  return failed(result.error);
}

// kWritten when the temporary file is open.
OutputResult openOutput(ReplacingFile& file, const char* name, const char* stem, KeptFiles kept) {
  if (const std::optional<OutputResult> refused = refusal(name)) return *refused;
  clearSystemError();
  // In a double-byte code page the second byte of a character can equal a backslash, hence the
  // lead-byte test in the search for the folder's end.
  const std::size_t folder = names::lastPartStart(name, isLeadByte);
  return opened(file.open(name, folder, stem, kept));
}

}  // namespace

OutputResult checkOutputFile(const char* name, const char* stem, KeptFiles kept) {
  ReplacingFile file;
  // No commit follows, so the file at the name stays in place.
  return openOutput(file, name, stem, kept);
}

OutputResult writeOutputFile(const char* name, std::string_view bytes, const char* stem,
                             KeptFiles kept) {
  ReplacingFile file;
  const OutputResult open = openOutput(file, name, stem, kept);
  if (open.outcome != OutputOutcome::kWritten) return open;
  clearSystemError();
  if (!writeAll(file, bytes)) return failed(lastSystemError());
  return committed(file);
}

std::string outputFailureText(const OutputResult& result, const char* stem) {
  switch (result.outcome) {
    case OutputOutcome::kNotADiskFile:
      return "it is a device, a pipe or a socket, not a file";
    case OutputOutcome::kKept:
      return "it is a file this run reads";
    case OutputOutcome::kNamesTaken:
      return std::string("the temporary names ") + stem + kFirstTemporaryDigit + kTemporaryExtension +
             " to " + stem + kLastTemporaryDigit + kTemporaryExtension +
             " beside it are all taken by files that cannot be removed";
    case OutputOutcome::kWritten:
    case OutputOutcome::kFailed:
      break;
  }
  // Zero means that the failing step left no code, so there is no system text to look up.
  return result.error != 0 ? systemErrorText(result.error) : "the system gave no reason";
}

}  // namespace platform
