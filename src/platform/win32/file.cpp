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

namespace {

const wchar_t* lastPart(const wchar_t* path) {
  const wchar_t* part = path;
  for (const wchar_t* at = path; *at != L'\0'; ++at) {
    if (*at == L'\\' || *at == L'/') part = at + 1;
  }
  return part;
}

// Whether the file that the name opens has the name's own last part. Under
// Wine a symbolic link made on the Linux side opens as the file it leads to,
// and deleting it deletes that file: its final path gives it away.
bool opensAsItself(const char* name) {
  wchar_t wide[MAX_PATH];
  wchar_t full[MAX_PATH];
  wchar_t* part = nullptr;
  if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH) == 0) return false;
  const DWORD fullLength = GetFullPathNameW(wide, MAX_PATH, full, &part);
  if (fullLength == 0 || fullLength >= MAX_PATH || part == nullptr) return false;
  HANDLE handle = CreateFileW(wide, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  wchar_t final[MAX_PATH];
  const DWORD finalLength = GetFinalPathNameByHandleW(handle, final, MAX_PATH, FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (finalLength == 0 || finalLength >= MAX_PATH) return false;
  return CompareStringOrdinal(part, -1, lastPart(final), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool removeFile(const char* name) noexcept {
  return opensAsItself(name) && DeleteFileA(name) != FALSE;
}

static_assert(kPathRoom == MAX_PATH);

bool longPathName(const char* name, char* longName) noexcept {
  const DWORD length = GetLongPathNameA(name, longName, kPathRoom);
  return length != 0 && length < kPathRoom;
}

}  // namespace platform
