#pragma once
// The three functions the host finds in the library by name.

#include <cstdint>

#include "host/host_operations.h"
#include "host/study_interface.h"

#if defined(_WIN32)
#define STUDY_EXPORT
#else
#define STUDY_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// The display name, "Export Quenlor"; static storage.
STUDY_EXPORT const char* HOST_CALL scdll_DLLName();
// The host study interface version the module is built for.
STUDY_EXPORT std::int32_t HOST_CALL scdll_DLLVersion();
// The study function, called by the host on every set-up and update.
STUDY_EXPORT void HOST_CALL scsf_ExportQuenlor(StudyInterface* sc);
}
