#pragma once
// Shared between the two halves of the fault layer.

namespace platform::faults {

void resetFileCounters() noexcept;

}  // namespace platform::faults
