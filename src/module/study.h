#pragma once
// What the study does on each host call.

#include "host/study_interface.h"

// The dispatch: declare on the defaults call; otherwise keep the shortcut-menu
// entry and run an export when it was picked. Throws std::bad_alloc.
void runStudyCall(StudyInterface& sc);
