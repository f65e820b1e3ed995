#include "tools_platform/library.h"

#include <windows.h>

#include <memory>

namespace platform {

namespace {

struct LocalBuffer {
  void operator()(char* text) const { LocalFree(text); }
};

// The system's own text for the error, without its closing line break; a
// "%1" in it (the file in question) reads `insert`.
std::string systemText(DWORD code, const char* insert) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // The system's buffer goes back to it even when the copy cannot be made.
  const std::unique_ptr<char, LocalBuffer> owned(text);
  std::string message = length > 0 ? std::string(text, length) : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "error " + std::to_string(code);
  const std::size_t at = message.find("%1");
  if (at != std::string::npos) message.replace(at, 2, insert);
  return message;
}

}  // namespace

void* loadLibrary(const char* path, std::string* error) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr && error != nullptr) *error = systemText(GetLastError(), "the module");
  return reinterpret_cast<void*>(module);
}

void* findSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

bool makeFolder(const char* path, std::string* error) {
  if (CreateDirectoryA(path, nullptr)) return true;
  DWORD reason = GetLastError();
  if (reason == ERROR_ALREADY_EXISTS) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return true;
    }
    reason = ERROR_DIRECTORY;
  }
  *error = systemText(reason, "the folder");
  return false;
}

}  // namespace platform
