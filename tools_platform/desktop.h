#pragma once
// The desktop around a command-line program: its console window and the
// default browser. Used by the viewer only.

#include <string>

namespace platform {

// True when the program's console is its own (Explorer started it, and the
// window closes when it ends) and reads from the keyboard. Never on Linux.
bool ownsConsole() noexcept;

// Opens the file (a name in the ANSI code page) with the program the system
// associates with it, the default browser for a page; false when that failed.
bool openWithDefaultProgram(const std::string& path) noexcept;

}  // namespace platform
