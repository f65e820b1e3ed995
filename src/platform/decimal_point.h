#pragma once
// The decimal point the runtime's printf writes, which follows the C locale
// of the thread that formats.

namespace platform {

// Whether the runtime's %f writes "." as its decimal point right now.
bool decimalPointIsDot() noexcept;  // no fault twin: cannot fail

}  // namespace platform
