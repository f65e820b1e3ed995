#pragma once
// Loading a study module at run time: the simulated host, and the Windows
// tests that load the study built over the fault layer.

#include <string>

namespace platform {

// The loaded library, or nullptr with a reason in *error.
void* loadLibrary(const char* path, std::string* error);

// The address of an exported name, or nullptr.
void* findSymbol(void* library, const char* name);

void unloadLibrary(void* library);

}  // namespace platform
