#pragma once
// One export: from "export:in" to the closed notes file, inside one host call.

#include "host/study_interface.h"
#include "module/input_table.h"

// Collects the levels and writes the notes file. Everything it allocates is
// released before it returns. A run that cannot finish (no file, a failed
// write, no memory) logs an error line with flag 1 and never "export:out";
// the file under the name is then as it was before the export.
void exportNotes(StudyInterface& sc, const FixedInputs& inputs);
