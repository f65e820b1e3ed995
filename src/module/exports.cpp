#include "module/exports.h"

#include <new>

#include "module/study.h"
#include "module/study_name.h"
#include "host/log_line.h"

namespace {

const char kOutOfMemoryText[] = "Export Quenlor failed: out of memory";
const char kUnexpectedErrorText[] = "Export Quenlor failed: unexpected error";

}  // namespace

extern "C" {

const char* HOST_CALL scdll_DLLName() { return kStudyName; }

std::int32_t HOST_CALL scdll_DLLVersion() { return kStudyInterfaceVersion; }

// The host's frames cannot be unwound through: nothing escapes from here.
void HOST_CALL scsf_ExportQuenlor(StudyInterface* sc) {
  try {
    runStudyCall(*sc);
  } catch (const std::bad_alloc&) {
    sc->logMessage(kOutOfMemoryText, kErrorLine);
  } catch (...) {
    sc->logMessage(kUnexpectedErrorText, kErrorLine);
  }
}

}  // extern "C"
