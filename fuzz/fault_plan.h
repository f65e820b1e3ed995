#pragma once
// What the machine refuses the module during one host call, as the fuzz input
// chooses it: a heap request, a write (failing or short), and any of the file
// steps. Armed in the fault layer just before the call.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "input_reader.h"
#include "tests/platform/faults/faults.h"

struct FaultPlan {
  std::size_t failedRequest = 0;  // the k-th counted heap request of the call; 0 for none
  std::size_t failedWrite = 0;    // the n-th write of the call; 0 for none
  platform::faults::WriteFault writeFault = platform::faults::WriteFault::kNone;
  std::uint8_t failedSteps = 0;   // one bit per platform::faults::FileStep
};

FaultPlan decodeFaultPlan(InputReader& in);

// Clears the fault layer's counters and arms the plan's faults.
void arm(const FaultPlan& plan);

// After the call: the error line that the faults met must end an export with,
// cut as the module cuts its lines; nothing when no fault met ends an export.
// `name` is the file name the export was given.
std::optional<std::string> faultEndLine(const FaultPlan& plan, const std::string& name);

// After the call: whether the removal of a file failed, so that a temporary
// file may be left beside the target.
bool removalFailed();
