#include "platform/file.h"

#include <windows.h>

namespace platform {

namespace {

HANDLE openForWriting(const char* name, DWORD disposition, DWORD flags) {
  return CreateFileA(name, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL | flags,
                     nullptr);
}

// What CREATE_NEW reports when the name is in use: a file, a link, a folder.
bool isNameTaken(DWORD error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
         error == ERROR_ACCESS_DENIED;
}

bool isDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

}  // namespace

TargetState probeTarget(const char* name) noexcept {
  HANDLE handle = openForWriting(name, OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return absent ? TargetState::kAbsent : TargetState::kUnavailable;
  }
  const bool disk = isDiskFile(handle);
  CloseHandle(handle);
  return disk ? TargetState::kReplaceable : TargetState::kNotADiskFile;
}

// A reparse point at the name is opened as itself, so that CREATE_NEW cannot
// create the file a dangling link points to.
NewFile createFile(const char* name) noexcept {
  HANDLE handle = openForWriting(name, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) return {kInvalidFile, isNameTaken(GetLastError())};
  if (!isDiskFile(handle)) {
    CloseHandle(handle);
    return {kInvalidFile, true};
  }
  return {reinterpret_cast<FileHandle>(handle), false};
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

static_assert(kPathRoom == MAX_PATH);

bool longPathName(const char* name, char* longName) noexcept {
  const DWORD length = GetLongPathNameA(name, longName, kPathRoom);
  return length != 0 && length < kPathRoom;
}

}  // namespace platform
