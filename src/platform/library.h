#pragma once
// Loading a study module at run time. Used by the simulated host only.

#include <string>

namespace platform {

// The loaded library, or nullptr with a reason in *error.
void* loadLibrary(const char* path, std::string* error);

// The address of an exported name, or nullptr.
void* findSymbol(void* library, const char* name);

void unloadLibrary(void* library);

}  // namespace platform
