/*
 * Asks Win32 about the process and about files, and reports a failed lookup as an empty string,
 * false or 0. Both version functions load the whole resource into a local buffer and query it; the
 * pointers they get lead into that buffer, so the text is copied out before they return.
 */
#include "tests/platform/module_probe.h"

#include <windows.h>

#include <vector>

namespace platform {

namespace {

// The whole version resource of the file; empty when it has none.
std::vector<char> versionResource(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  std::vector<char> block(size);
  // A failed read would leave a block of the full size without a resource in it; clearing it makes
  // emptiness the one sign that queryValue has to test.
  if (size == 0 || !GetFileVersionInfoA(path, 0, size, block.data())) block.clear();
  return block;
}

// A value of the resource, or nullptr.
const void* queryValue(std::vector<char>& block, const std::string& key, UINT* size) {
  void* value = nullptr;
  if (block.empty() || !VerQueryValueA(block.data(), key.c_str(), &value, size)) return nullptr;
  return value;
}

}  // namespace

bool isModuleLoaded(const char* name) { return GetModuleHandleA(name) != nullptr; }

std::uint32_t processHandleCount() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return count;
}

bool tlsSlotAvailable() {
  const DWORD slot = TlsAlloc();
  if (slot == TLS_OUT_OF_INDEXES) return false;
  TlsFree(slot);
  return true;
}

std::string versionText(const char* path, const char* name) {
  std::vector<char> block = versionResource(path);
  UINT size = 0;
  const auto* language =
      static_cast<const WORD*>(queryValue(block, "\\VarFileInfo\\Translation", &size));
  // The first translation entry is two words, language and code page: 0x0409 and 0x04b0 make the
  // key \StringFileInfo\040904b0\, to which the name is added.
  if (language == nullptr || size < 2 * sizeof(WORD)) return "";
  char key[64];
  wsprintfA(key, "\\StringFileInfo\\%04x%04x\\", language[0], language[1]);
  const auto* text = static_cast<const char*>(queryValue(block, key + std::string(name), &size));
  return text != nullptr && size > 0 ? std::string(text) : std::string();
}

std::string fixedFileVersion(const char* path) {
  std::vector<char> block = versionResource(path);
  UINT size = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(queryValue(block, "\\", &size));
  if (fixed == nullptr || size < sizeof(VS_FIXEDFILEINFO)) return "";
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

std::string shortPathName(const char* name) {
  char alias[MAX_PATH];
  // On success the length leaves out the terminating null; for too small a buffer it is the size
  // needed, so MAX_PATH or more means no usable alias.
  const DWORD length = GetShortPathNameA(name, alias, MAX_PATH);
  return length != 0 && length < MAX_PATH ? std::string(alias, length) : std::string();
}

}  // namespace platform
