/*
 * Loads shared libraries through dlopen and makes folders with mkdir, turning failures into the
 * system's text.
 */
#include "tools_platform/library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

void* loadLibrary(const char* path, std::string* error) {
  // RTLD_NOW makes an unresolved function fail here, with a reason, and not at its first call.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error != nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "dlopen failed";
    // glibc starts its text with the path, which the caller names already.
    const std::string prefix = std::string(path) + ": ";
    if (error->compare(0, prefix.size(), prefix) == 0) error->erase(0, prefix.size());
  }
  return library;
}

void* findSymbol(void* library, const char* name) { return dlsym(library, name); }

void unloadLibrary(void* library) {
  if (library != nullptr) dlclose(library);
}

bool makeFolder(const char* path, std::string* error) {
  if (mkdir(path, 0777) == 0) return true;
  // Saved first, because the stat below may overwrite errno.
  int reason = errno;
  struct stat found {};
  // EEXIST comes for a plain file too. stat follows links, so a link to a folder passes; anything
  // else is reported as ENOTDIR.
  if (reason == EEXIST) {
    if (stat(path, &found) == 0 && S_ISDIR(found.st_mode)) return true;
    reason = ENOTDIR;
  }
  *error = std::strerror(reason);
  return false;
}

}  // namespace platform
