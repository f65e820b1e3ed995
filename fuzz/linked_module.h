#pragma once
// What the fuzz targets share: the module linked in, and the way a broken
// check ends the run.

#include <string>

#include "hostsim/study_module.h"

const hostsim::StudyModule& linkedModule();

// Prints the broken check and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);
