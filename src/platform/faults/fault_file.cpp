// The notes file's system calls, with open handles counted and writes failed
// or cut short on request.

#include "platform/faults/fault_file_counters.h"
#include "platform/faults/faults.h"
#include "platform/faults/system_calls.h"

namespace platform::faults {

namespace {

struct FileCounters {
  std::size_t writes = 0;
  std::size_t failAt = 0;
  WriteFault fault = WriteFault::kNone;
  std::size_t open = 0;
};

FileCounters counters;

// A short write: part of the bytes reach the file and the call reports failure.
bool writeShort(FileHandle file, const void* data, std::uint32_t size) noexcept {
  if (size / 2 > 0) systemWriteFile(file, data, size / 2);
  return false;
}

}  // namespace

void resetFileCounters() noexcept {
  counters.writes = 0;
  counters.failAt = 0;
  counters.fault = WriteFault::kNone;
}

void failWrite(std::size_t n, WriteFault fault) noexcept {
  counters.failAt = n;
  counters.fault = fault;
}

std::size_t writeCalls() noexcept { return counters.writes; }
std::size_t openFiles() noexcept { return counters.open; }

}  // namespace platform::faults

namespace platform {

FileHandle createFile(const char* name) noexcept {
  const FileHandle file = systemCreateFile(name);
  if (file != kInvalidFile) ++faults::counters.open;
  return file;
}

bool writeFile(FileHandle file, const void* data, std::uint32_t size) noexcept {
  using faults::counters;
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

void closeFile(FileHandle file) noexcept {
  if (file == kInvalidFile) return;
  --faults::counters.open;
  systemCloseFile(file);
}

}  // namespace platform
