#include "platform/file.h"

#include <windows.h>

#include <cwchar>

#include "platform/heap.h"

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

// A text of UTF-16 code units on the process heap.
class WideText {
 public:
  WideText() = default;
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  ~WideText() { heapFree(text_); }

  // Room for `units`, the terminating zero included; false when the heap has none.
  bool reserve(DWORD units) {
    heapFree(text_);
    text_ = static_cast<wchar_t*>(heapAlloc(units * sizeof(wchar_t)));
    room_ = text_ != nullptr ? units : 0;
    return text_ != nullptr;
  }
  wchar_t* text() const { return text_; }
  DWORD room() const { return room_; }

 private:
  wchar_t* text_ = nullptr;
  DWORD room_ = 0;
};

// A call that fills a buffer and, when it is too small, returns the room it
// needs with its terminating zero: called once for the size, once for the text.
// The length without the zero, or 0 on failure.
template <typename Fill>
DWORD filled(WideText& out, Fill fill) {
  const DWORD needed = fill(nullptr, 0);
  if (needed == 0 || !out.reserve(needed)) return 0;
  const DWORD length = fill(out.text(), out.room());
  return length < out.room() ? length : 0;
}

// Folders nest deeper than MAX_PATH, and the final path starts with \\?\ .
DWORD finalPath(HANDLE handle, WideText& path) {
  return filled(path, [handle](wchar_t* text, DWORD room) {
    return GetFinalPathNameByHandleW(handle, text, room, FILE_NAME_NORMALIZED);
  });
}

bool sameText(const wchar_t* a, DWORD aLength, const wchar_t* b, DWORD bLength) {
  return aLength == bLength && wmemcmp(a, b, aLength) == 0;
}

// The final path of the folder `full` ends in before `part`, opened itself.
DWORD folderFinalPath(wchar_t* full, wchar_t* part, WideText& path) {
  // "C:\" stays a root; "C:\data\" opens as "C:\data".
  const bool root = part - full >= 2 && part[-2] == L':';
  wchar_t* const end = root ? part : part - 1;
  const wchar_t endKept = *end;
  *end = L'\0';
  HANDLE folder = CreateFileW(full, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  *end = endKept;
  if (folder == INVALID_HANDLE_VALUE) return 0;
  const DWORD length = finalPath(folder, path);
  CloseHandle(folder);
  return length;
}

// Whether the open file's final path is its folder's and then `part`, exactly.
bool liesInFolder(HANDLE file, wchar_t* full, wchar_t* part) {
  WideText own;
  WideText folder;
  const DWORD ownLength = finalPath(file, own);
  const DWORD folderLength = folderFinalPath(full, part, folder);
  if (ownLength == 0 || folderLength == 0) return false;
  const bool separated = folder.text()[folderLength - 1] == L'\\';
  const DWORD prefix = folderLength + (separated ? 0 : 1);
  if (ownLength <= prefix || !sameText(own.text(), folderLength, folder.text(), folderLength)) {
    return false;
  }
  if (!separated && own.text()[folderLength] != L'\\') return false;
  return sameText(own.text() + prefix, ownLength - prefix, part, static_cast<DWORD>(wcslen(part)));
}

HANDLE openForRemoval(const wchar_t* name) {
  return CreateFileW(name, DELETE | FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Deleted through the handle that was judged, so that nothing put at the
// name in between is deleted in its place.
bool deleteOnClose(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         FALSE;
}

}  // namespace

bool removeFile(const char* name) noexcept {
  WideText wide;
  WideText full;
  const DWORD wideLength = filled(wide, [name](wchar_t* text, DWORD room) {
    const int units = MultiByteToWideChar(CP_ACP, 0, name, -1, text, static_cast<int>(room));
    // It counts the zero when it writes, too.
    return text == nullptr ? static_cast<DWORD>(units) : static_cast<DWORD>(units > 0 ? units - 1 : 0);
  });
  if (wideLength == 0) return false;
  wchar_t* part = nullptr;
  const DWORD fullLength = filled(full, [&wide, &part](wchar_t* text, DWORD room) {
    return GetFullPathNameW(wide.text(), room, text, text != nullptr ? &part : nullptr);
  });
  if (fullLength == 0 || part == nullptr || *part == L'\0') return false;
  HANDLE file = openForRemoval(full.text());
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool removed = liesInFolder(file, full.text(), part) && deleteOnClose(file);
  CloseHandle(file);
  return removed;
}

bool fileIdentity(const char* name, FileIdentity& identity) noexcept {
  HANDLE file = CreateFileA(name, FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(file, &information) != FALSE;
  CloseHandle(file);
  if (!known) return false;
  identity.volume = information.dwVolumeSerialNumber;
  identity.index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  return true;
}

static_assert(kPathRoom == MAX_PATH);

bool longPathName(const char* name, char* longName) noexcept {
  const DWORD length = GetLongPathNameA(name, longName, kPathRoom);
  return length != 0 && length < kPathRoom;
}

}  // namespace platform
