#pragma once
// What the study does on each host call.

#include <array>
#include <cstdint>

#include "host/input_record.h"
#include "host/study_interface.h"
#include "module/input_table.h"

// The display name, the study name and the shortcut-menu caption.
constexpr char kStudyName[] = "Export Quenlor";

// Inputs 0 to 11, fetched at the start of every call.
using FixedInputs = std::array<InputRecord*, kFixedInputCount>;

// The dispatch: declare on the defaults call; otherwise keep the shortcut-menu
// entry and run an export when it was picked. Throws std::bad_alloc.
void runStudyCall(StudyInterface& sc);
