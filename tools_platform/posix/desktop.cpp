/*
 * Linux side of the desktop calls: no console is ever reported as owned, and a file is opened by
 * running xdg-open and waiting for it to end.
 */
#include "tools_platform/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

bool ownsConsole() noexcept { return false; }

bool openWithDefaultProgram(const std::string& path) noexcept {
  char program[] = "xdg-open";
  // posix_spawnp takes non-const texts but does not change them.
  char* argv[] = {program, const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // An exit code other than 0, or an end by a signal, counts as a failure to open.
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
