#include "fault_plan.h"

#include "text/line_format.h"

namespace {

namespace faults = platform::faults;
using faults::FileStep;

constexpr FileStep kSteps[] = {FileStep::kProbe,  FileStep::kCreate, FileStep::kClose,
                               FileStep::kReplace, FileStep::kRemove, FileStep::kFlush,
                               FileStep::kLongName};
static_assert(sizeof kSteps / sizeof kSteps[0] <= 8, "one bit per step");

std::uint8_t bitOf(FileStep step) { return static_cast<std::uint8_t>(1u << static_cast<int>(step)); }

bool writeFaultMet(const FaultPlan& plan) {
  return plan.failedWrite != 0 && plan.writeFault != faults::WriteFault::kNone &&
         faults::writeCalls() >= plan.failedWrite;
}

std::string cut(std::string line) {
  if (line.size() > kLineLimit) line.resize(kLineLimit);
  return line;
}

}  // namespace

// A selector byte, then what it selects: bit 0 a heap request (two bytes),
// bit 1 a write (one byte, bit 2 of the selector: short rather than failing),
// bit 3 file steps (a byte of FileStep bits).
FaultPlan decodeFaultPlan(InputReader& in) {
  const std::uint8_t selector = in.byte();
  FaultPlan plan;
  if ((selector & 1) != 0) plan.failedRequest = in.byte() | static_cast<std::size_t>(in.byte()) << 8;
  if ((selector & 2) != 0) {
    plan.failedWrite = in.byte();
    plan.writeFault =
        (selector & 4) != 0 ? faults::WriteFault::kWritesShort : faults::WriteFault::kFails;
  }
  if ((selector & 8) != 0) plan.failedSteps = in.byte();
  return plan;
}

void arm(const FaultPlan& plan) {
  faults::resetCounters();
  faults::failRequest(plan.failedRequest);
  faults::failWrite(plan.failedWrite, plan.writeFault);
  for (FileStep step : kSteps) {
    if ((plan.failedSteps & bitOf(step)) != 0) faults::failStep(step);
  }
}

// Once a fault ends the export only its clean-up runs, and that may meet a
// failing close or removal as well: the first fault decides the line.
std::optional<std::string> faultEndLine(const FaultPlan& plan, const std::string& name) {
  if (faults::requestFailed()) return std::string("Export failed: out of memory");
  if (writeFaultMet(plan) || faults::stepFailed(FileStep::kFlush) ||
      faults::stepFailed(FileStep::kClose)) {
    return cut("Error writing output data file : " + name);
  }
  if (faults::stepFailed(FileStep::kReplace)) {
    return cut("Error replacing output data file : " + name + " (system error 5)");
  }
  if (faults::stepFailed(FileStep::kProbe) || faults::stepFailed(FileStep::kCreate) ||
      faults::stepFailed(FileStep::kLongName)) {
    return cut("Error creating output data file : " + name);
  }
  return std::nullopt;
}

bool removalFailed() { return faults::stepFailed(FileStep::kRemove); }
