#include "module/exports.h"

#include <new>

#include "host/log_line.h"
#include "log_texts/log_texts.h"
#include "module/study.h"
#include "module/study_name.h"

extern "C" {

const char* HOST_CALL scdll_DLLName() { return kStudyName; }

std::int32_t HOST_CALL scdll_DLLVersion() { return kStudyInterfaceVersion; }

// The host's frames cannot be unwound through: nothing escapes from here.
void HOST_CALL scsf_ExportQuenlor(StudyInterface* sc) {
  try {
    runStudyCall(*sc);
  } catch (const std::bad_alloc&) {
    sc->logMessage(kStudyOutOfMemoryText, kErrorLine);
  } catch (...) {
    sc->logMessage(kUnexpectedErrorText, kErrorLine);
  }
}

}  // extern "C"
