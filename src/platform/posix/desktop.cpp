/*
 * Starts xdg-open, looked up through PATH, with this process's environment and waits for it to
 * end; only a normal exit with code 0 counts as success.
 */
#include "platform/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

bool ownsConsole() noexcept { return false; }

bool openWithDefaultProgram(const std::string& path) noexcept {
  char program[] = "xdg-open";
  std::string file = path;
  char* argv[] = {program, file.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
