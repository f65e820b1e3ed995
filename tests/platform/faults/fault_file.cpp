// The notes file's system calls, with open handles counted, writes failed or
// cut short, and the other steps failed on request.

#include "tests/platform/faults/fault_file_counters.h"
#include "tests/platform/faults/faults.h"
#include "tests/platform/faults/system_calls.h"

namespace platform::faults {

namespace {

// Steps index the arrays below by their value. The assertion ties the size to kLongName, so it
// relies on that being the last step; one added behind it needs both lines changed, or its index
// runs past the arrays.
constexpr std::size_t kStepCount = 7;
static_assert(static_cast<std::size_t>(FileStep::kLongName) + 1 == kStepCount);
// What the failed replacement reports: access denied, on both systems.
constexpr std::uint32_t kReplaceError = 5;

// Writes are numbered from 1, so a failAt of 0 matches none. failStep holds what is armed,
// stepFailed what has actually failed since the last reset.
struct FileCounters {
  std::size_t writes = 0;
  std::size_t failAt = 0;
  WriteFault fault = WriteFault::kNone;
  bool failStep[kStepCount] = {};
  bool stepFailed[kStepCount] = {};
  std::size_t open = 0;
};

FileCounters counters;

// A short write: part of the bytes reach the file and the call reports failure.
bool writeShort(FileHandle file, const void* data, std::uint32_t size) noexcept {
  // Of 5 bytes 2 are written, of 1 byte none. The result is dropped because the caller is told of
  // a failure either way.
  if (size / 2 > 0) systemWriteFile(file, data, size / 2);
  return false;
}

// True once for an armed step.
bool stepFails(FileStep step) noexcept {
  // A reference, so that disarming below changes the stored flag and the next call of the same
  // step goes through.
  bool& armed = counters.failStep[static_cast<std::size_t>(step)];
  const bool fails = armed;
  armed = false;
  if (fails) counters.stepFailed[static_cast<std::size_t>(step)] = true;
  return fails;
}

}  // namespace

// The open count is left out: handles may still be open across a reset, and closing one after
// zeroing would wrap the unsigned count.
void resetFileCounters() noexcept {
  counters.writes = 0;
  counters.failAt = 0;
  counters.fault = WriteFault::kNone;
  for (bool& armed : counters.failStep) armed = false;
  for (bool& failed : counters.stepFailed) failed = false;
}

// The number counts from the last reset, not from this call: after 3 writes, 4 means the next one,
// and 3 no longer matches.
void failWrite(std::size_t n, WriteFault fault) noexcept {
  counters.failAt = n;
  counters.fault = fault;
}

void failStep(FileStep step) noexcept { counters.failStep[static_cast<std::size_t>(step)] = true; }

bool stepFailed(FileStep step) noexcept {
  return counters.stepFailed[static_cast<std::size_t>(step)];
}

std::size_t writeCalls() noexcept { return counters.writes; }
std::size_t openFiles() noexcept { return counters.open; }

}  // namespace platform::faults

namespace platform {

using faults::FileStep;
using faults::stepFails;

TargetState probeTarget(const char* name) noexcept {
  if (stepFails(FileStep::kProbe)) return TargetState::kUnavailable;
  return systemProbeTarget(name);
}

NewFile createFile(const char* name) noexcept {
  // Fails before the system is asked, so no file appears and the open count stays.
  if (stepFails(FileStep::kCreate)) return {kInvalidFile, false};
  const NewFile file = systemCreateFile(name);
  if (file.handle != kInvalidFile) ++faults::counters.open;
  return file;
}

bool writeFile(FileHandle file, const void* data, std::uint32_t size) noexcept {
  using faults::counters;
  // The increment comes first, so the first write is number 1. Just the matching write is
  // affected; the one after it reaches the system again.
  if (++counters.writes != counters.failAt) return systemWriteFile(file, data, size);
  switch (counters.fault) {
    case faults::WriteFault::kFails:
      return false;
    case faults::WriteFault::kWritesShort:
      return faults::writeShort(file, data, size);
    case faults::WriteFault::kNone:
      break;
  }
  return systemWriteFile(file, data, size);
}

bool flushFile(FileHandle file) noexcept {
  if (stepFails(FileStep::kFlush)) return false;
  return systemFlushFile(file);
}

bool closeFile(FileHandle file) noexcept {
  // Returns ahead of the step check, so an invalid handle neither lowers the count nor uses up an
  // armed kClose.
  if (file == kInvalidFile) return true;
  --faults::counters.open;
  const bool closed = systemCloseFile(file);
  // The handle is already closed when the failure is reported, so a simulated failure leaks
  // nothing. stepFails stands on the left so that it disarms the step even when the real close
  // failed.
  return !stepFails(FileStep::kClose) && closed;
}

std::uint32_t replaceFile(const char* from, const char* to) noexcept {
  // Neither file has been touched when this error is returned.
  if (stepFails(FileStep::kReplace)) return faults::kReplaceError;
  return systemReplaceFile(from, to);
}

bool removeFile(const char* name) noexcept {
  if (stepFails(FileStep::kRemove)) return false;
  return systemRemoveFile(name);
}

bool longPathName(const char* name, char* longName) noexcept {
  if (stepFails(FileStep::kLongName)) return false;
  return systemLongPathName(name, longName);
}

bool fileIdentity(const char* name, FileIdentity& identity) noexcept {
  return systemFileIdentity(name, identity);
}

}  // namespace platform
