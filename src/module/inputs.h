#pragma once
// The defaults call.

#include "host/study_interface.h"
#include "module/input_table.h"

// Name, description, four host settings and every input of the input tables
// reset to its default. What the inputs held before is released.
// Throws std::bad_alloc; whatever was declared by then stays valid.
void declareStudy(StudyInterface& sc, const FixedInputs& inputs);
