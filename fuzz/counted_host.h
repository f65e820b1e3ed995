#pragma once
// The module as the fuzz target drives it: its heap requests are counted, and
// so can fail, while its study function runs; the host's own requests, made
// inside the host's operations and callbacks, never are.

#include "hostsim/host.h"
#include "hostsim/study_module.h"

// The module linked in, its study function run in a counted scope.
const hostsim::StudyModule& countedModule();

// Puts uncounted forwarders in front of the host's operations and callbacks
// that the records hold now; those already behind one are left alone.
void countOnlyTheModule(hostsim::Host& host);
