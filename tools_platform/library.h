#pragma once
// What the simulated host asks of the system beyond the module's own calls:
// loading a study module at run time, and making the folder it runs in. The
// Windows tests also load the study built over the fault layer with it.

#include <string>

namespace platform {

// The loaded library, or nullptr with the system's reason in *error (the
// reason alone, without the path).
void* loadLibrary(const char* path, std::string* error);

// The address of an exported name, or nullptr.
void* findSymbol(void* library, const char* name);

void unloadLibrary(void* library);

// Makes the folder `path` unless a folder is there; its parent must exist.
// False with the system's reason in *error. Paths in the ANSI code page on
// Windows, texts of Windows in it too.
bool makeFolder(const char* path, std::string* error);

}  // namespace platform
