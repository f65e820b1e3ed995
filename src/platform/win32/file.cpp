#include "platform/file.h"

#include <windows.h>

namespace platform {

namespace {

HANDLE openForWriting(const char* name, DWORD disposition) {
  return CreateFileA(name, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

bool isDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

}  // namespace

TargetState probeTarget(const char* name) noexcept {
  HANDLE handle = openForWriting(name, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return absent ? TargetState::kAbsent : TargetState::kUnavailable;
  }
  const bool disk = isDiskFile(handle);
  CloseHandle(handle);
  return disk ? TargetState::kReplaceable : TargetState::kNotADiskFile;
}

FileHandle createFile(const char* name) noexcept {
  HANDLE handle = openForWriting(name, CREATE_ALWAYS);
  if (handle == INVALID_HANDLE_VALUE) return kInvalidFile;
  if (!isDiskFile(handle)) {
    CloseHandle(handle);
    return kInvalidFile;
  }
  return reinterpret_cast<FileHandle>(handle);
}

bool writeFile(FileHandle file, const void* data, std::uint32_t size) noexcept {
  DWORD written = 0;
  BOOL ok = WriteFile(reinterpret_cast<HANDLE>(file), data, size, &written, nullptr);
  return ok != FALSE && written == size;
}

bool flushFile(FileHandle file) noexcept {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(file)) != FALSE;
}

bool closeFile(FileHandle file) noexcept {
  if (file == kInvalidFile) return true;
  return CloseHandle(reinterpret_cast<HANDLE>(file)) != FALSE;
}

std::uint32_t replaceFile(const char* from, const char* to) noexcept {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE) return 0;
  return GetLastError();
}

bool removeFile(const char* name) noexcept { return DeleteFileA(name) != FALSE; }

}  // namespace platform
