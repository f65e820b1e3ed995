#include "tools_platform/desktop.h"

#include <windows.h>
#include <shellapi.h>

namespace platform {

bool ownsConsole() noexcept {
  DWORD processes[2];
  const bool alone = GetConsoleProcessList(processes, 2) == 1;
  return alone && GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_CHAR;
}

bool openWithDefaultProgram(const std::string& path) noexcept {
  const HINSTANCE result = ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // A value above 32 is success, by the call's old contract.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
