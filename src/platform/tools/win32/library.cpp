/*
 * Hands the Windows loader's module handles out as plain pointers; addresses from findSymbol are
 * valid only while the module stays loaded.
 */
#include "platform/tools/library.h"

#include <windows.h>

namespace platform {

void* loadLibrary(const char* path, std::string* error) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr && error != nullptr) {
    *error = "LoadLibraryA failed with error " + std::to_string(GetLastError());
  }
  return reinterpret_cast<void*>(module);
}

void* findSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library) {
  // Windows counts loads, so this gives back one.
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace platform
