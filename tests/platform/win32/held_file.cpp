/*
 * Opens a file with share mode 0, so that until closeHeldFile any other open of it for reading,
 * writing or deletion fails with a sharing violation.
 */
#include "tests/platform/held_file.h"

#include <windows.h>

namespace platform {

FileHandle holdFile(const char* name) noexcept {
  HANDLE handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kInvalidFile;
  return reinterpret_cast<FileHandle>(handle);
}

void closeHeldFile(FileHandle file) noexcept {
  if (file != kInvalidFile) CloseHandle(reinterpret_cast<HANDLE>(file));
}

}  // namespace platform
