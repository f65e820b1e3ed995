/*
 * Passes loading, lookup and unloading to the dynamic loader; addresses from findSymbol must not
 * be used once the library is unloaded.
 */
#include "platform/tools/library.h"

#include <dlfcn.h>

namespace platform {

void* loadLibrary(const char* path, std::string* error) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error != nullptr) {
    // Reading the text also clears it, so it is fetched once and kept.
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "dlopen failed";
  }
  return library;
}

void* findSymbol(void* library, const char* name) { return dlsym(library, name); }

void unloadLibrary(void* library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace platform
