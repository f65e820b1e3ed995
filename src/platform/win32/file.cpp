#include "platform/file.h"

#include <windows.h>

namespace platform {

FileHandle createFile(const char* name) noexcept {
  HANDLE handle = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kInvalidFile;
  return reinterpret_cast<FileHandle>(handle);
}

bool writeFile(FileHandle file, const void* data, std::uint32_t size) noexcept {
  DWORD written = 0;
  BOOL ok = WriteFile(reinterpret_cast<HANDLE>(file), data, size, &written, nullptr);
  return ok != FALSE && written == size;
}

void closeFile(FileHandle file) noexcept {
  if (file != kInvalidFile) CloseHandle(reinterpret_cast<HANDLE>(file));
}

bool removeFile(const char* name) noexcept { return DeleteFileA(name) != FALSE; }

}  // namespace platform
